package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.security.MessageDigest;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.List;
import java.util.Set;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** quenta.jar loads the library it carries when java.library.path has none. */
class NativeLibraryTest {
    private static final String EXPECTED = LibraryCache.expectedHash(LibraryCache.platformFolder());

    @TempDir
    Path scratch;

    /** A VM started with nothing but the jars on its class path. */
    private record Run(int status, String output) {
        String loaded() {
            return output.lines().filter(l -> l.startsWith("loaded: ")).findFirst()
                    .map(l -> l.substring("loaded: ".length())).orElse("");
        }
    }

    private Process start(Path cacheHome, String libraryPath) throws IOException {
        String java = System.getProperty("java.home") + "/bin/java";
        ProcessBuilder builder = new ProcessBuilder(java, "-Djava.library.path=" + libraryPath,
                "-cp", System.getProperty("quenta.test.classpath"), "quenta.testing.LoadReport")
                .redirectErrorStream(true);
        builder.environment().put("XDG_CACHE_HOME", cacheHome.toString());
        return builder.start();
    }

    private static Run finish(Process vm) throws Exception {
        String output = new String(vm.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(vm.waitFor(60, TimeUnit.SECONDS), output);
        return new Run(vm.exitValue(), output);
    }

    private Run run(Path cacheHome) throws Exception {
        Path empty = Files.createDirectories(scratch.resolve("no-libraries"));
        return finish(start(cacheHome, empty.toString()));
    }

    private static String sha256(Path file) throws Exception {
        return HexFormat.of().formatHex(
                MessageDigest.getInstance("SHA-256").digest(Files.readAllBytes(file)));
    }

    private static Set<String> namesIn(Path folder) throws IOException {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(f -> f.getFileName().toString()).collect(Collectors.toSet());
        }
    }

    @Test
    void extractsOnceIntoAPrivateFolderNamedByItsHash() throws Exception {
        Path cacheHome = scratch.resolve("cache");
        Run first = run(cacheHome);
        assertEquals(0, first.status(), first.output());
        Path library = cacheHome.resolve("quenta").resolve(EXPECTED).resolve("libquenta.so");
        assertEquals(library.toString(), first.loaded(), first.output());
        assertEquals(EXPECTED, sha256(library));
        assertEquals("rwx------",
                PosixFilePermissions.toString(Files.getPosixFilePermissions(library.getParent())));

        long modified = Files.getLastModifiedTime(library).toMillis();
        Run second = run(cacheHome);
        assertEquals(library.toString(), second.loaded(), second.output());
        assertEquals(modified, Files.getLastModifiedTime(library).toMillis(), "extracted again");
    }

    @Test
    void vmsStartingTogetherShareOneWholeCopy() throws Exception {
        Path cacheHome = scratch.resolve("cache");
        Path empty = Files.createDirectories(scratch.resolve("no-libraries"));
        List<Process> vms = new ArrayList<>();
        for (int i = 0; i < 3; ++i) {
            vms.add(start(cacheHome, empty.toString()));
        }
        for (Process vm : vms) {
            Run run = finish(vm);
            assertEquals(0, run.status(), run.output());
            assertTrue(run.loaded().startsWith(cacheHome.toString()), run.output());
        }
        Path folder = cacheHome.resolve("quenta").resolve(EXPECTED);
        assertEquals(Set.of("libquenta.so"), namesIn(folder));
        assertEquals(EXPECTED, sha256(folder.resolve("libquenta.so")));
    }

    @Test
    void threadsExtractingAtTheSameMomentAllGetTheWholeLibrary() throws Exception {
        Path folder = scratch.resolve("shared");
        CountDownLatch go = new CountDownLatch(1);
        Callable<Path> install = () -> {
            go.await();
            return LibraryCache.install(LibraryCache.platformFolder(), EXPECTED, folder);
        };
        ExecutorService pool = Executors.newFixedThreadPool(8);
        try {
            List<Future<Path>> results = new ArrayList<>();
            for (int i = 0; i < 8; ++i) {
                results.add(pool.submit(install));
            }
            go.countDown();
            for (Future<Path> result : results) {
                assertEquals(folder.resolve("libquenta.so"), result.get(60, TimeUnit.SECONDS));
            }
        } finally {
            pool.shutdownNow();
        }
        assertEquals(Set.of("libquenta.so"), namesIn(folder));
        assertEquals(EXPECTED, sha256(folder.resolve("libquenta.so")));
    }

    @Test
    void corruptCachedCopyIsExtractedAgain() throws Exception {
        Path cacheHome = scratch.resolve("cache");
        Path folder = Files.createDirectories(cacheHome.resolve("quenta").resolve(EXPECTED),
                PosixFilePermissions.asFileAttribute(PosixFilePermissions.fromString("rwx------")));
        Path library = folder.resolve("libquenta.so");
        Files.writeString(library, "not a library");

        Run run = run(cacheHome);
        assertEquals(0, run.status(), run.output());
        assertEquals(library.toString(), run.loaded());
        assertEquals(EXPECTED, sha256(library));
    }

    @Test
    void cacheThatCannotBeCreatedFallsBackToATemporaryFolderWithAWarning() throws Exception {
        Path notAFolder = Files.writeString(scratch.resolve("file"), "");
        assertLoadsFromTemporaryFolder(run(notAFolder.resolve("cache")));
    }

    @Test
    void cacheThatOthersCanWriteIsNeverLoadedFrom() throws Exception {
        Path cacheHome = scratch.resolve("cache");
        Path shared = Files.createDirectories(cacheHome.resolve("quenta"));
        Files.setPosixFilePermissions(shared, PosixFilePermissions.fromString("rwxrwxrwx"));

        Run run = run(cacheHome);
        assertLoadsFromTemporaryFolder(run);
        assertTrue(run.output().contains("could be changed by others"), run.output());
        assertFalse(Files.exists(shared.resolve(EXPECTED).resolve("libquenta.so")));
    }

    private static void assertLoadsFromTemporaryFolder(Run run) {
        assertEquals(0, run.status(), run.output());
        assertTrue(run.output().contains("loading libquenta.so from a temporary folder"),
                run.output());
        // Removed right after loading: the mapping outlives the file.
        String deleted = " (deleted)";
        assertTrue(run.loaded().contains("/quenta-") && run.loaded().endsWith(deleted), run.output());
        Path library = Path.of(run.loaded().substring(0, run.loaded().length() - deleted.length()));
        assertFalse(Files.exists(library.getParent()), "temporary folder left behind");
    }

    @Test
    void libraryOnJavaLibraryPathWins() throws Exception {
        Path cacheHome = scratch.resolve("cache");
        Run run = finish(start(cacheHome, System.getProperty("java.library.path")));
        assertEquals(0, run.status(), run.output());
        assertFalse(run.loaded().startsWith(cacheHome.toString()), run.output());
        assertTrue(run.loaded().endsWith("/libquenta.so"), run.output());
        assertFalse(Files.exists(cacheHome), "extracted although java.library.path had it");
    }
}
