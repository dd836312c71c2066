package ketrix.test;

/** Ends as its arguments say: "throw" throws from main, "exit N" calls System.exit(N). */
public final class Ending {
    private Ending() {}

    public static void main(String[] args) {
        if (args.length == 1 && args[0].equals("throw")) {
            throw new IllegalStateException("thrown from main on purpose");
        }
        if (args.length == 2 && args[0].equals("exit")) {
            System.exit(Integer.parseInt(args[1]));
        }
    }
}
