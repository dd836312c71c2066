package quenta.testing;

import quenta.Quenta;

/** Test access to the bridge's internals, through a small native library linked to it. */
public final class BridgeProbe {
    static {
        System.loadLibrary("quenta"); // first, so that the probe binds to this copy
        System.loadLibrary("quentaprobe");
    }

    private BridgeProbe() {
    }

    public static native int throwIllegalArgument(String message);

    public static native int throwRuntime(String message);

    public static native int throwUnsupportedOperation(String message);

    public static native int throwCGError(int code);

    /** Raises a platform exception with this reason inside the frame; returns the frame's failure value. */
    public static native long raisePlatformException(String reason);

    public static native void rethrowInFrame(Throwable throwable);

    public static native void failWithForeignException();

    /** Runs the code on the desktop's main thread and waits for it. */
    public static native void runOnMainThread(Runnable code);

    public static native boolean isMainThread();

    public static native long createAXErrorValue(int code);

    /** An image handle of this size whose pixels are missing. */
    public static native long createImageWithoutPixels(int width, int height, long bytesPerRow);

    public static native boolean registerCallbackTarget(Quenta quenta);

    public static native void deliverObserverCallback(long observer, long element,
            long notification, long refcon);

    /** Runs the library's unload hook, as the VM does when it unloads the library. */
    public static native void unload();

    public static native boolean isPointRecordCached();

    public static native boolean isCallbackTargetCached();

    /** Posts a distributed notification on the desktop; null posts one without a name. */
    public static native void postDistributedNotification(String name);
}
