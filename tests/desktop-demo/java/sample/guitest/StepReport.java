package sample.guitest;

import java.io.PrintStream;

// Runs the steps one after another, printing each with its result, and counts them.
final class StepReport {
    interface Step {
        // What the step found, in a few words.
        String run() throws Exception;
    }

    private final PrintStream out;
    private int passed;
    private int failed;

    StepReport(PrintStream out) {
        this.out = out;
    }

    // Whether the step passed; a failed one is reported and the next steps still run.
    boolean run(String name, Step step) {
        int number = passed + failed + 1;
        out.println("step " + number + ": " + name);
        try {
            out.println("  ok: " + step.run());
            ++passed;
            return true;
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            return fail("interrupted");
        } catch (Exception | AssertionError problem) {
            String message = problem.getMessage();
            return fail(problem instanceof StepFailure ? message : problem.toString());
        }
    }

    private boolean fail(String why) {
        out.println("  FAILED: " + why);
        ++failed;
        return false;
    }

    boolean allPassed() {
        return failed == 0;
    }

    void printSummary() {
        out.println("summary: " + passed + " steps passed, " + failed + " failed");
    }
}
