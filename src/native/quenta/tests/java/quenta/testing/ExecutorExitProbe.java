package quenta.testing;

/**
 * A program that uses the main thread and then ends, by returning from main or by System.exit,
 * so a test can watch that the VM really exits.
 */
public final class ExecutorExitProbe {
    private ExecutorExitProbe() {
    }

    public static void main(String[] args) throws Exception {
        boolean[] ran = new boolean[1];
        Thread caller = new Thread(() -> BridgeProbe.runOnMainThread(() -> ran[0] = true));
        caller.start();
        caller.join();
        BridgeProbe.runOnMainThread(() -> { });
        System.out.println("main thread work ran: " + ran[0]);
        if (args.length > 0 && args[0].equals("exit")) {
            System.exit(0);
        }
    }
}
