package sample.guitest;

// A step that did not get what it expected; the message says what and what was seen instead.
final class StepFailure extends RuntimeException {
    private static final long serialVersionUID = 1L;

    StepFailure(String message) {
        super(message);
    }
}
