package quenta;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Loads libquenta: a copy on {@code java.library.path} wins, so that packagers and tests choose
 * theirs; otherwise the copy this jar carries, through {@link LibraryCache}.
 */
final class NativeLibrary {
    static final String NAME = "quenta";

    private NativeLibrary() {
    }

    static void load() {
        if (onLibraryPath()) {
            System.loadLibrary(NAME);
            return;
        }
        LibraryCache.Extracted library = LibraryCache.extract();
        try {
            System.load(library.path().toString());
        } finally {
            library.release();
        }
    }

    private static boolean onLibraryPath() {
        String fileName = System.mapLibraryName(NAME);
        String path = System.getProperty("java.library.path", "");
        for (String folder : path.split(File.pathSeparator)) {
            if (!folder.isEmpty() && Files.isRegularFile(Path.of(folder, fileName))) {
                return true;
            }
        }
        return false;
    }
}
