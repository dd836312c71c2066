package ketrix.demo;

import java.util.prefs.Preferences;

/** Prints what the launcher handed over: arguments, the system properties it sets, the folder. */
public final class LaunchReport {
    private static final String[] PROPERTIES = {
        "java.class.path", "java.library.path", "java.net.preferIPv4Stack", "user.dir",
        "UserHome", "SandboxEnabled", "DarkMode", "LaunchModifierFlags", "DocumentsDirectory",
        "ApplicationSupportDirectory",
    };

    private LaunchReport() {}

    public static void main(String[] args) {
        System.out.println("LaunchReport main reached");
        for (int i = 0; i < args.length; i++) {
            System.out.println("arg[" + i + "]: " + args[i]);
        }
        for (String name : PROPERTIES) {
            System.out.println("property " + name + ": " + System.getProperty(name));
        }
        System.out.println("env KETRIX_DEBUG: " + System.getenv("KETRIX_DEBUG"));
        String node = System.getProperty("ketrix.demo.preferencesNode");
        if (node != null) {
            System.out.println("preference AppleWindowTabbingMode: "
                    + Preferences.userRoot().node(node).get("AppleWindowTabbingMode", null));
        }
    }
}
