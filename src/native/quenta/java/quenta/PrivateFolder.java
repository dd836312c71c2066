package quenta;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;

/**
 * Refuses a folder that another user could change: a library loaded from it would run their code.
 * The folder must be the user's own and writable by nobody else; every folder above must belong to
 * the user or to root and be writable by nobody else unless it is sticky (as {@code /tmp} is, where
 * others cannot rename or remove what is not theirs).
 */
final class PrivateFolder {
    private static final int WRITABLE_BY_OTHERS = 0022;
    private static final int STICKY = 01000;

    private PrivateFolder() {
    }

    static void check(Path folder) throws IOException {
        int user = (Integer) Files.getAttribute(Path.of("/proc/self"), "unix:uid");
        Path real = folder.toRealPath();
        for (Path p = real; p != null; p = p.getParent()) {
            int owner = (Integer) Files.getAttribute(p, "unix:uid", LinkOption.NOFOLLOW_LINKS);
            int mode = (Integer) Files.getAttribute(p, "unix:mode", LinkOption.NOFOLLOW_LINKS);
            boolean othersWrite = (mode & WRITABLE_BY_OTHERS) != 0;
            boolean safe = p == real
                    ? owner == user && !othersWrite
                    : (owner == user || owner == 0) && (!othersWrite || (mode & STICKY) != 0);
            if (!safe) {
                throw new IOException(p + " (owner " + owner + ", mode "
                        + Integer.toOctalString(mode & 07777) + ") could be changed by others");
            }
        }
    }
}
