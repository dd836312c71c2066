package quenta.x11;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.util.Arrays;
import java.util.prefs.Preferences;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import quenta.Quenta;
import quenta.appkit.NSRunningApplication;

// Applications, preferences and appearance on an Xvfb, in a home of the test's own whose GNOME
// interface setting is dark, with the test client's desktop entry in XDG_DATA_HOME.
class X11ApplicationsTest {
    private static final Quenta quenta = new Quenta();
    private static TestClient client;

    @BeforeAll
    static void showTheClient() throws Exception {
        client = new TestClient();
    }

    @AfterAll
    static void closeTheClient() {
        client.close();
    }

    @Test
    void windowOwnerIsListedWithItsDesktopEntry() throws Exception {
        int pid = (int) client.pid();
        NSRunningApplication found = Arrays.stream(quenta.runningApplications())
                .filter(application -> application.getProcessIdentifier() == pid)
                .findFirst()
                .orElseThrow();
        assertEquals("Quenta Test Client", found.getLocalizedName());
        assertEquals("org.example.QuentaTestClient", found.getBundleIdentifier());
        assertTrue(found.getBundleURL().startsWith("file:///"), found.getBundleURL());
        assertTrue(found.getBundleURL()
                .endsWith("/applications/org.example.QuentaTestClient.desktop"));
        String clientPath =
                Path.of(System.getProperty("quenta.x11.testClient")).toRealPath().toString();
        assertEquals("file://" + clientPath, found.getExecutableURL());
        assertEquals(clientPath, quenta.proc_pidpath(pid));
        assertEquals(0, found.getLaunchDate() % 1000);
        assertTrue(found.getLaunchDate() <= System.currentTimeMillis());
        assertTrue(found.isFinishedLaunching());
        assertFalse(found.isTerminated());
        assertEquals(1, quenta.runningApplicationsWithBundleIdentifier(
                "org.example.QuentaTestClient").length);
        assertEquals(0, quenta.runningApplicationsWithBundleIdentifier("org.example.None").length);
        assertEquals(0, quenta.runningApplicationsWithBundleIdentifier(null).length);
    }

    @Test
    void callerIsTheCurrentApplication() {
        int self = (int) ProcessHandle.current().pid();
        NSRunningApplication current = quenta.currentApplication();
        assertEquals(self, current.getProcessIdentifier());
        assertTrue(current.getExecutableURL().endsWith("/java"), current.getExecutableURL());
        assertTrue(current.getExecutableArchitecture() != 0);
        assertNotNull(quenta.runningApplicationWithProcessIdentifier(self));
        // A live process without windows is no application.
        long parent = ProcessHandle.current().parent().orElseThrow().pid();
        assertNull(quenta.runningApplicationWithProcessIdentifier((int) parent));
        assertNull(quenta.proc_pidpath(-1));
    }

    @Test
    void appearanceIsTheDesktopsUnlessTheApplicationChoosesOne() {
        assertEquals("NSAppearanceNameDarkAqua", quenta.getEffectiveAppearanceName());
        quenta.setAppearanceNamed("NSAppearanceNameAqua");
        assertEquals("NSAppearanceNameAqua", quenta.getEffectiveAppearanceName());
        quenta.setAppearanceNamed("NSAppearanceNameNoSuchThing");
        assertEquals("NSAppearanceNameDarkAqua", quenta.getEffectiveAppearanceName());
        quenta.setAppearanceNamed("NSAppearanceNameAqua");
        quenta.setAppearanceNamed(null);
        assertEquals("NSAppearanceNameDarkAqua", quenta.getEffectiveAppearanceName());
        assertEquals("Dark", quenta.getStandardUserDefaultsStringForKey("AppleInterfaceStyle"));
    }

    @Test
    void defaultsAreWhatJavaPreferencesHold() throws Exception {
        Preferences global = Preferences.userRoot();
        Preferences application = global.node("java"); // the domain of a program without bundle
        global.put("QuentaGlobal", "YES");
        global.put("QuentaShared", "global");
        application.put("QuentaShared", "2.5");
        application.put("QuentaNumber", "42");
        global.flush();
        application.flush();
        assertTrue(quenta.getStandardUserDefaultsBoolForKey("QuentaGlobal"));
        assertEquals("2.5", quenta.getStandardUserDefaultsStringForKey("QuentaShared"));
        assertEquals(2.5, quenta.getStandardUserDefaultsDoubleForKey("QuentaShared"));
        assertEquals(42, quenta.getStandardUserDefaultsIntegerForKey("QuentaNumber"));
        assertNull(quenta.getStandardUserDefaultsStringForKey("QuentaMissing"));
        assertEquals(0, quenta.getStandardUserDefaultsIntegerForKey("QuentaMissing"));
    }

    @Test
    void searchPathsAreTheXdgFolders() {
        long paths = quenta.NSSearchPathForDirectoriesInDomains(9, 1, true); // documents, user
        try {
            long[] items = quenta.ArrayCopyFromCFArrayRef(paths);
            assertEquals(1, items.length);
            String documents = quenta.StringCreateWithCFStringRef(items[0]);
            assertEquals(System.getProperty("user.home") + "/Documents", documents);
            for (long item : items) {
                quenta.CFRelease(item);
            }
        } finally {
            quenta.CFRelease(paths);
        }
    }
}
