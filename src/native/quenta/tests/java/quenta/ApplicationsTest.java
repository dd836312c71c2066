package quenta;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import org.junit.jupiter.api.Test;
import quenta.appkit.NSRunningApplication;

// Against the sample scene: Notebook (pid 501, active) and Clock (pid 502, hidden).
class ApplicationsTest {
    private final Quenta quenta = new Quenta();

    @Test
    void sceneApplicationsArriveWithEveryField() {
        NSRunningApplication notebook = quenta.runningApplicationWithProcessIdentifier(501);
        assertEquals("Notebook", notebook.getLocalizedName());
        assertEquals("com.example.notebook", notebook.getBundleIdentifier());
        assertEquals("file:///Applications/Notebook.app/", notebook.getBundleURL());
        assertEquals("file:///Applications/Notebook.app/Contents/MacOS/Notebook",
                notebook.getExecutableURL());
        assertEquals(16777228, notebook.getExecutableArchitecture());
        assertTrue(notebook.isActive());
        assertFalse(notebook.isHidden());
        assertTrue(notebook.ownsMenuBar());
        assertTrue(notebook.isFinishedLaunching());
        assertFalse(notebook.isTerminated());
        assertEquals(501, notebook.getProcessIdentifier());
    }

    @Test
    void launchDateIsWholeSecondsInMilliseconds() {
        // Launched at 1765875601.5 seconds.
        NSRunningApplication clock = quenta.runningApplicationWithProcessIdentifier(502);
        assertEquals(1765875601000L, clock.getLaunchDate());
        assertEquals(0, quenta.currentApplication().getLaunchDate() % 1000);
    }

    @Test
    void unknownProcessesAndBundlesGiveNothing() {
        assertNull(quenta.runningApplicationWithProcessIdentifier(4242));
        assertEquals(0, quenta.runningApplicationsWithBundleIdentifier("com.example.none").length);
        assertEquals(0, quenta.runningApplicationsWithBundleIdentifier(null).length);
        assertEquals(1, quenta.runningApplicationsWithBundleIdentifier("com.example.clock").length);
    }

    @Test
    void currentApplicationIsThisVmAndIsListedAsRunning() {
        NSRunningApplication self = quenta.currentApplication();
        assertEquals(ProcessHandle.current().pid(), self.getProcessIdentifier());
        assertTrue(Arrays.stream(quenta.runningApplications())
                .anyMatch(a -> a.getProcessIdentifier() == self.getProcessIdentifier()));
        assertEquals("file://" + quenta.proc_pidpath(self.getProcessIdentifier()),
                self.getExecutableURL());
    }

    @Test
    void procPidpathReadsTheKernelsExecutable() {
        String path = quenta.proc_pidpath((int) ProcessHandle.current().pid());
        assertTrue(path.endsWith("/java"), path);
        assertNull(quenta.proc_pidpath(-1));
        assertNull(quenta.proc_pidpath(Integer.MAX_VALUE));
    }

    @Test
    void searchPathsAreAnOwnedArrayOfStrings() {
        long array = quenta.NSSearchPathForDirectoriesInDomains(14, 1 | 2, true);
        try {
            assertEquals(1, quenta.CFGetRetainCount(array));
            long[] paths = quenta.ArrayCopyFromCFArrayRef(array);
            String[] texts = Arrays.stream(paths).mapToObj(quenta::StringCreateWithCFStringRef)
                    .toArray(String[]::new);
            Arrays.stream(paths).forEach(quenta::CFRelease);
            assertArrayEquals(new String[] {"/Users/tester/Library/Application Support",
                    "/Library/Application Support"}, texts);
        } finally {
            quenta.CFRelease(array);
        }
    }

    @Test
    void appearanceCanBeForcedAndReleased() {
        assertEquals("NSAppearanceNameDarkAqua", quenta.getEffectiveAppearanceName());
        quenta.setAppearanceNamed("NSAppearanceNameAqua");
        assertEquals("NSAppearanceNameAqua", quenta.getEffectiveAppearanceName());
        quenta.setAppearanceNamed(null);
        assertEquals("NSAppearanceNameDarkAqua", quenta.getEffectiveAppearanceName());
    }

    @Test
    void userDefaultsReadTypedValues() {
        assertEquals("Dark", quenta.getStandardUserDefaultsStringForKey("AppleInterfaceStyle"));
        assertTrue(quenta.getStandardUserDefaultsBoolForKey("NSAutomaticSpellingCorrectionEnabled"));
        assertEquals(2, quenta.getStandardUserDefaultsIntegerForKey("AppleFirstWeekday"));
        assertEquals(1.5, quenta.getStandardUserDefaultsDoubleForKey("com.apple.trackpad.scaling"));
        assertEquals(0, quenta.getStandardUserDefaultsIntegerForKey("missing"));
        assertNull(quenta.getStandardUserDefaultsStringForKey("missing"));
        assertNull(quenta.getStandardUserDefaultsStringForKey(null));
    }
}
