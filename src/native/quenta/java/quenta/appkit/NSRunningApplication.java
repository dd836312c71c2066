package quenta.appkit;

/** What the desktop knows about one running application, captured when it was asked. */
public class NSRunningApplication {
    private final boolean active;
    private final boolean hidden;
    private final String localizedName;
    private final String bundleIdentifier;
    private final String bundleURL;
    private final int executableArchitecture;
    private final String executableURL;
    private final long launchDate;
    private final boolean finishedLaunching;
    private final int processIdentifier;
    private final boolean ownsMenuBar;
    private final boolean terminated;

    /**
     * @param launchDate milliseconds since 1970-01-01 00:00 UTC, whole seconds only; 0 when unknown
     */
    public NSRunningApplication(boolean active, boolean hidden, String localizedName,
            String bundleIdentifier, String bundleURL, int executableArchitecture,
            String executableURL, long launchDate, boolean finishedLaunching,
            int processIdentifier, boolean ownsMenuBar, boolean terminated) {
        this.active = active;
        this.hidden = hidden;
        this.localizedName = localizedName;
        this.bundleIdentifier = bundleIdentifier;
        this.bundleURL = bundleURL;
        this.executableArchitecture = executableArchitecture;
        this.executableURL = executableURL;
        this.launchDate = launchDate;
        this.finishedLaunching = finishedLaunching;
        this.processIdentifier = processIdentifier;
        this.ownsMenuBar = ownsMenuBar;
        this.terminated = terminated;
    }

    public boolean isActive() { return active; }
    public boolean isHidden() { return hidden; }
    public String getLocalizedName() { return localizedName; }
    public String getBundleIdentifier() { return bundleIdentifier; }
    public String getBundleURL() { return bundleURL; }
    public int getExecutableArchitecture() { return executableArchitecture; }
    public String getExecutableURL() { return executableURL; }
    public long getLaunchDate() { return launchDate; }
    public boolean isFinishedLaunching() { return finishedLaunching; }
    public int getProcessIdentifier() { return processIdentifier; }
    public boolean ownsMenuBar() { return ownsMenuBar; }
    public boolean isTerminated() { return terminated; }

    @Override
    public String toString() {
        return "NSRunningApplication(" + processIdentifier + ", " + bundleIdentifier + ", "
                + localizedName + ")";
    }
}
