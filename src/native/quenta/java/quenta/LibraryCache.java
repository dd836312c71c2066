package quenta;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.DigestOutputStream;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HexFormat;
import java.util.Locale;

/**
 * The native library that travels inside the jar (under a folder per platform), extracted once per
 * user to {@code $XDG_CACHE_HOME/quenta/<sha-256>/} and loaded from there.
 *
 * <p>Several VMs may extract at once: each writes its own temporary file in the cache folder and
 * renames it over the final name, so a reader only ever sees a whole library. A cached copy is
 * used only when its hash matches, and only from folders that no other user can write; otherwise
 * the library goes to a fresh private temporary folder, with a warning.
 */
final class LibraryCache {
    /** A library ready to load; {@link #release} removes a temporary copy once it is loaded. */
    record Extracted(Path path, Path temporaryFolder) {
        void release() {
            if (temporaryFolder != null) {
                try {
                    Files.deleteIfExists(path);
                    Files.deleteIfExists(temporaryFolder);
                } catch (IOException e) {
                    // A loaded library stays mapped; a leftover file in a private folder harms nobody.
                }
            }
        }
    }

    private static final String FILE_NAME = System.mapLibraryName(NativeLibrary.NAME);

    private LibraryCache() {
    }

    /** Extracts the library of this platform to the user's cache (or a temporary folder). */
    static Extracted extract() {
        String folder = platformFolder();
        String expected = expectedHash(folder);
        Path cache = cacheRoot().resolve(expected);
        try {
            return new Extracted(install(folder, expected, cache), null);
        } catch (IOException | SecurityException e) {
            System.err.println("quenta: cannot use the cache folder " + cache + " (" + e.getMessage()
                    + "); loading " + FILE_NAME + " from a temporary folder instead. The cache "
                    + "must be a folder of yours that others cannot write to.");
        }
        try {
            Path temporary = Files.createTempDirectory("quenta-");
            return new Extracted(install(folder, expected, temporary), temporary);
        } catch (IOException e) {
            throw linkError("cannot extract " + FILE_NAME + " to a temporary folder: " + e.getMessage());
        }
    }

    /**
     * The library in {@code target} (created private when missing), extracted when absent or when
     * its hash is not {@code expected}.
     */
    static Path install(String platformFolder, String expected, Path target) throws IOException {
        Files.createDirectories(target, PosixFilePermissions.asFileAttribute(
                PosixFilePermissions.fromString("rwx------")));
        PrivateFolder.check(target);
        Path library = target.resolve(FILE_NAME);
        if (expected.equals(hashOf(library))) {
            return library;
        }
        Path partial = Files.createTempFile(target, "." + FILE_NAME + "-", ".partial");
        try {
            String written = copyResource(resourceName(platformFolder, FILE_NAME), partial);
            if (!written.equals(expected)) {
                throw new IOException("the jar's " + FILE_NAME + " does not match its hash; the jar "
                        + "is damaged, replace it");
            }
            moveAtomically(partial, library);
        } finally {
            Files.deleteIfExists(partial);
        }
        return library;
    }

    static String platformFolder() {
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        String arch = System.getProperty("os.arch", "").toLowerCase(Locale.ROOT);
        if (os.startsWith("linux") && (arch.equals("amd64") || arch.equals("x86_64"))) {
            return "linux-x86_64";
        }
        throw linkError("quenta.jar carries " + FILE_NAME + " for linux-x86_64 only, not for " + os
                + "/" + arch + "; put a " + FILE_NAME + " built for it on java.library.path");
    }

    static String expectedHash(String platformFolder) {
        String name = resourceName(platformFolder, FILE_NAME + ".sha256");
        try (InputStream in = LibraryCache.class.getResourceAsStream(name)) {
            if (in == null) {
                throw linkError("quenta.jar holds no " + name + "; put " + FILE_NAME
                        + " on java.library.path or use a complete quenta.jar");
            }
            return new String(in.readAllBytes(), StandardCharsets.US_ASCII).trim();
        } catch (IOException e) {
            throw linkError("cannot read " + name + " from quenta.jar: " + e.getMessage());
        }
    }

    /** {@code $XDG_CACHE_HOME/quenta}, or {@code ~/.cache/quenta} when that is unset or relative. */
    static Path cacheRoot() {
        String xdg = System.getenv("XDG_CACHE_HOME");
        Path base = xdg != null && Path.of(xdg).isAbsolute()
                ? Path.of(xdg)
                : Path.of(System.getProperty("user.home"), ".cache");
        return base.resolve(NativeLibrary.NAME);
    }

    private static String resourceName(String platformFolder, String file) {
        return "/" + platformFolder + "/" + file;
    }

    private static String copyResource(String name, Path target) throws IOException {
        MessageDigest digest = sha256();
        try (InputStream in = LibraryCache.class.getResourceAsStream(name)) {
            if (in == null) {
                throw new NoSuchFileException(name, null, "not in quenta.jar");
            }
            try (OutputStream out = new DigestOutputStream(Files.newOutputStream(target), digest)) {
                in.transferTo(out);
            }
        }
        return HexFormat.of().formatHex(digest.digest());
    }

    /** The SHA-256 of a regular file (never through a link), or null when there is none. */
    private static String hashOf(Path file) throws IOException {
        if (!Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) {
            return null;
        }
        MessageDigest digest = sha256();
        try (InputStream in = Files.newInputStream(file, LinkOption.NOFOLLOW_LINKS)) {
            byte[] buffer = new byte[1 << 16];
            for (int read; (read = in.read(buffer)) > 0; ) {
                digest.update(buffer, 0, read);
            }
        }
        return HexFormat.of().formatHex(digest.digest());
    }

    private static void moveAtomically(Path from, Path to) throws IOException {
        try {
            Files.move(from, to, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException | FileAlreadyExistsException e) {
            throw new IOException("cannot replace " + to + " in one step: " + e.getMessage(), e);
        }
    }

    private static MessageDigest sha256() {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("this Java has no SHA-256, which every Java must have", e);
        }
    }

    private static UnsatisfiedLinkError linkError(String message) {
        return new UnsatisfiedLinkError(message);
    }
}
