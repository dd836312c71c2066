/*
 * Checks how running applications are put together from the windows on an X server, the processes
 * behind them, and the desktop entries or bundle that name them. The fixture points the XDG data
 * folders at a temporary folder, then has its base open the desktop and start a client with a red
 * and a green window. Tests write entries, mark windows through WindowMarker and then question the
 * desktop. Marker and desktop are separate connections, so the property setters end with XSync to
 * get a mark to the server before the question. The ProcessFacts tests at the end need no display.
 */
#include "X11DesktopFixture.h"
#include "platform/desktop/x11/DesktopEntry.h"
#include "platform/desktop/x11/ProcessFacts.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::desktop::testing {
namespace {

namespace fs = std::filesystem;

#if defined(__x86_64__)
// The same number that the ELF table below expects for machine 62; the arm64 value matches its row
// for machine 183.
constexpr int hostArchitecture = 0x01000007;
#elif defined(__aarch64__)
constexpr int hostArchitecture = 0x0100000c;
#else
constexpr int hostArchitecture = 0;
#endif

// The test's own connection, which marks windows the way window managers and toolkits do.
class WindowMarker {
public:
    explicit WindowMarker(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    // Closing the connection also destroys the windows made by create(), as X does by default, so
    // those windows last only as long as the marker.
    ~WindowMarker() { XCloseDisplay(display_); }

    // Looks only at direct children of the root, which is enough here because no window manager
    // runs that would wrap the client's windows in frames. Gives None when no title matches, so
    // the client must have created its windows before this is called.
    Window named(const std::string& name) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        Window found = None;
        XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && found == None; ++i) {
            char* title = nullptr;
            // A window without a title leaves `title` null, and it has to be ruled out before the
            // comparison with a std::string.
            if (XFetchName(display_, children[i], &title) && title && name == title) {
                found = children[i];
            }
            XFree(title);
        }
        XFree(children);
        return found;
    }
    // An unmapped top-level window that claims to belong to `pid`.
    Window create(long pid) {
        Window window =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        // The pid is only a claim stored on the window. X does not check it, which lets tests name
        // ended processes or processes that never opened a display.
        setCardinals(window, "_NET_WM_PID", XA_CARDINAL, {pid});
        return window;
    }
    void setClass(Window window, const char* instance, const char* windowClass) {
        // XClassHint has non-const members, but XSetClassHint only reads the strings, so casting
        // the const away changes nothing.
        XClassHint hint{const_cast<char*>(instance), const_cast<char*>(windowClass)};
        XSetClassHint(display_, window, &hint);
        XSync(display_, False);
    }
    // An empty optional removes the property. Tables of cases rely on this, as a value left over
    // from one case would otherwise decide the next.
    void setText(Window window, const char* property, const std::optional<std::string>& text) {
        Atom atom = XInternAtom(display_, property, False);
        if (!text) {
            XDeleteProperty(display_, window, atom);
        } else {
            XChangeProperty(display_, window, atom, XInternAtom(display_, "UTF8_STRING", False), 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text->data()),
                            static_cast<int>(text->size()));
        }
        XSync(display_, False);
    }
    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the values
    // must stay a vector of long and not of a 32-bit type.
    void setCardinals(Window window, const char* property, Atom type, std::vector<long> values) {
        XChangeProperty(display_, window, XInternAtom(display_, property, False), type, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(values.data()),
                        static_cast<int>(values.size()));
        XSync(display_, False);
    }
    void setOnRoot(const char* property, Atom type, std::vector<long> values) {
        setCardinals(DefaultRootWindow(display_), property, type, std::move(values));
    }
    // Replaces the whole state list with this one atom, so states set earlier on the window are
    // lost.
    void setHidden(Window window) {
        setCardinals(window, "_NET_WM_STATE", XA_ATOM,
                     {static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_HIDDEN", False))});
    }
    // A pid has meaning only on the machine that gave it out. This property says which machine
    // that is; create() leaves it unset.
    void setMachine(Window window, const char* host) {
        XChangeProperty(display_, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host),
                        static_cast<int>(std::strlen(host)));
        XSync(display_, False);
    }

private:
    ::Display* display_;
};

// A process without windows that has surely become `yes`: its first line comes after the exec.
std::unique_ptr<ChildProcess> windowlessProcess() {
    auto process =
        std::make_unique<ChildProcess>(std::vector<std::string>{"yes", "started"}, Environment{});
    // Until the exec has happened, /proc would still describe a copy of the test program. `yes`
    // repeats its line without end, so the process does not finish by itself while a test looks at
    // it.
    EXPECT_EQ(process->nextLine(), "started");
    return process;
}

// Gives the pid of a process that has ended and been reaped. Without the waitpid it would remain
// as a zombie, which still has an entry in /proc.
pid_t endedProcess() {
    pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves the child without running exit handlers or flushing output buffers copied
        // from the test program.
        _exit(0);
    }
    waitpid(pid, nullptr, 0);
    return pid;
}

// Desktop entries in folders of the test's own: the user's data folder and one system folder.
class X11ApplicationsTest : public X11DesktopTest {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be an array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/x11-applications-XXXXXX";
        root_ = mkdtemp(pattern);
        // LANGUAGE is not changed here but by the table of entry cases, and is saved with the
        // others so that TearDown can put all three back.
        for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "LANGUAGE"}) {
            const char* value = std::getenv(variable);
            // An unset variable is kept as nullopt, apart from one that is set but empty, since
            // TearDown treats the two differently.
            saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        }
        // The folders are set before the base SetUp opens the desktop, so it never runs with the
        // user's real entries. setenv copies its value, so the temporary path may go away
        // afterwards.
        setenv("XDG_DATA_HOME", (root_ / "user").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
        X11DesktopTest::SetUp();
        marker = std::make_unique<WindowMarker>(server.display());
        // The base SetUp has already waited for the client's \"ready\", so both windows can be
        // looked up now.
        red = marker->named("quenta-red");
        green = marker->named("quenta-green");
        ASSERT_NE(red, None);
        ASSERT_NE(green, None);
    }

    void TearDown() override {
        // Closes the extra connection while the server, a member of the base fixture, is still
        // there.
        marker.reset();
        for (const auto& [variable, value] : saved_) {
            value ? setenv(variable.c_str(), value->c_str(), 1) : unsetenv(variable.c_str());
        }
        fs::remove_all(root_);
    }

    // Replaces every entry with those given: folder ("user" or "system"), relative path, text;
    // the texts "<fifo>" and "<dangling>" make a named pipe and a link to nothing instead.
    void writeEntries(const std::vector<std::tuple<std::string, std::string, std::string>>& files) {
        // Clearing both folders first keeps the entries of one table case out of the next.
        // remove_all accepts a folder that does not exist yet.
        fs::remove_all(root_ / "user");
        fs::remove_all(root_ / "system");
        for (const auto& [folder, path, text] : files) {
            auto file = root_ / folder / "applications" / path;
            // The path may hold a subfolder of its own, as in \"vendor/red.desktop\", so the
            // parent is created and not just \"applications\".
            fs::create_directories(file.parent_path());
            if (text == "<fifo>") {
                // Opening a pipe for reading blocks until a writer comes, and there is none. A
                // lookup that opened it like a plain file would hang the test.
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
            } else if (text == "<dangling>") {
                fs::create_symlink(root_ / "nothing", file);
            } else {
                // The temporary stream is closed at the end of this statement, so the text is on
                // disk before the desktop is asked.
                std::ofstream(file) << text;
            }
        }
    }

    std::string entryURL(const std::string& folder, const std::string& path) {
        return fileURL((root_ / folder / "applications" / path).string());
    }

    // Asks the desktop anew at each call, so a change to marks or entries can show. The name hides
    // the base fixture's `client` process, which is why that one is reached with its class name.
    std::optional<RunningApplication> client() {
        return desktop->runningApplication(this->X11DesktopTest::client->pid());
    }

    const fs::path& temporaryFolder() const { return root_; }

    std::unique_ptr<WindowMarker> marker;
    Window red = None, green = None;

private:
    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The entry's Exec line names red-car, which is not the program that runs, so only StartupWMClass
// can join this entry to the window.
TEST_F(X11ApplicationsTest, WindowOwnerIsDescribedFromItsProcessAndItsDesktopEntry) {
    writeEntries({{"user", "org.example.Red.desktop",
                   "[Desktop Entry]\nType=Application\nName=Red Car\nExec=red-car %U\n"
                   "StartupWMClass=RedClass\n"}});
    marker->setClass(red, "red", "RedClass");
    // Taken after SetUp has started the client, so the client's launch date cannot be later than
    // this.
    auto before = std::chrono::system_clock::now();
    auto application = client();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->localizedName, "Red Car");
    EXPECT_EQ(application->bundleIdentifier, "org.example.Red");
    EXPECT_EQ(application->bundleURL, entryURL("user", "org.example.Red.desktop"));
    // The path is made canonical because the system reports a running program with symbolic links
    // already resolved.
    EXPECT_EQ(application->executableURL, fileURL(fs::canonical(X11_TEST_CLIENT).string()));
    EXPECT_EQ(application->executableArchitecture, hostArchitecture);
    ASSERT_TRUE(application->launchDate);
    double launched = *application->launchDate;
    double now = std::chrono::duration<double>(before.time_since_epoch()).count();
    // The launch date is in whole seconds.
    EXPECT_EQ(launched, std::floor(launched));
    EXPECT_LE(launched, now);
    // Ten minutes is far longer than the client has been running, yet narrow enough to catch a
    // date counted from boot instead of from 1970.
    EXPECT_GT(launched, now - 600);
    // The client's first window has the input focus, and no window manager names another.
    EXPECT_TRUE(application->active);
    EXPECT_FALSE(application->hidden);
    EXPECT_TRUE(application->finishedLaunching);
    EXPECT_FALSE(application->terminated);
    // The client owns two windows but counts as one application.
    EXPECT_EQ(desktop->runningApplications("org.example.Red").size(), 1u);
    EXPECT_TRUE(desktop->runningApplications("org.example.Absent").empty());
}

// Each case writes its own entries and expects a name and an identifier. The identifier is the
// entry's path below \"applications\" without \".desktop\" and with slashes turned into dashes:
// vendor/red.desktop gives vendor-red.
TEST_F(X11ApplicationsTest, EntryIsFoundByApplicationIdThenWindowClassThenExecutable) {
    // This entry can match by window class only, as it has no Exec line and the files that hold it
    // are not named after the class.
    const std::string byClass = "[Desktop Entry]\nType=Application\nName=By Class\n"
                                "StartupWMClass=RedClass\n";
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, std::string, std::string>> entries;
        std::optional<std::string> applicationId;
        std::optional<std::string> language;
        // No identifier means that no entry may be found; the name then falls back to the window's
        // class.
        std::optional<std::string> name, identifier;
    };
    // In the first case both entries fit, so the order of the lookup decides. The Exec case must
    // see past `env` and the assignment `A=1` to reach the program. In the hidden case both files
    // are red.desktop, and the user's one wins even though all it does is take the entry away. The
    // unusable entries come with one good entry, which must still be found.
    const std::vector<Case> cases{
        {"application id before class",
         {{"user", "org.example.Red.desktop", "[Desktop Entry]\nType=Application\nName=By Id\n"},
          {"user", "other.desktop", byClass}},
         "org.example.Red",
         {},
         "By Id",
         "org.example.Red"},
        {"startup class", {{"system", "other.desktop", byClass}}, {}, {}, "By Class", "other"},
        {"id equal to the class but for case",
         {{"user", "redclass.desktop", "[Desktop Entry]\nType=Application\nName=Lower\n"}},
         {},
         {},
         "Lower",
         "redclass"},
        {"program of the Exec line",
         {{"user", "tool.desktop",
           "[Desktop Entry]\nType=Application\nName=By Exec\nExec=env A=1 x11-test-client %U\n"}},
         {},
         {},
         "By Exec",
         "tool"},
        {"entry in a subfolder",
         {{"system", "vendor/red.desktop", byClass}},
         {},
         {},
         "By Class",
         "vendor-red"},
        {"name in the user's language",
         {{"user", "red.desktop",
           "[Desktop Entry]\nType=Application\nName=Red Car\nName[de]=Rotes Auto\n"
           "StartupWMClass=RedClass\n"}},
         {},
         "de",
         "Rotes Auto",
         "red"},
        {"no entry: the window's class", {}, {}, {}, "RedClass", {}},
        {"a hidden user entry hides the system's",
         {{"user", "red.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n"},
          {"system", "red.desktop", byClass}},
         {},
         {},
         "RedClass",
         {}},
        {"malformed, binary, link, pipe and dangling entries are passed over",
         {{"user", "broken.desktop", "[Desktop Entry\nStartupWMClass=RedClass\nName=Broken\n"},
          {"user", "binary.desktop", std::string("\xff\xfe\0\x01[Desktop Entry]", 20)},
          {"user", "link.desktop",
           "[Desktop Entry]\nType=Link\nName=Link\nStartupWMClass=RedClass\n"},
          {"user", "pipe.desktop", "<fifo>"},
          {"user", "dangling.desktop", "<dangling>"},
          {"system", "good.desktop", byClass}},
         {},
         {},
         "By Class",
         "good"},
    };
    marker->setClass(red, "red", "RedClass");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        writeEntries(test.entries);
        marker->setText(red, "_GTK_APPLICATION_ID", test.applicationId);
        test.language ? setenv("LANGUAGE", test.language->c_str(), 1) : unsetenv("LANGUAGE");
        auto application = client();
        ASSERT_TRUE(application);
        EXPECT_EQ(application->localizedName, test.name);
        EXPECT_EQ(application->bundleIdentifier, test.identifier);
        // The URL points to the entry file, so it is there exactly when an entry was found.
        EXPECT_EQ(application->bundleURL.has_value(), test.identifier.has_value());
    }
}

// The written entry fits the program's name, yet the expected names come from the bundle or the
// window, so a bundle around the program takes precedence over a matching entry.
TEST_F(X11ApplicationsTest, ProgramOfALauncherBundleIsNamedByTheBundle) {
    writeEntries({{"user", "client.desktop",
                   "[Desktop Entry]\nType=Application\nName=Entry\nExec=x11-test-client\n"}});
    auto contents = temporaryFolder() / "Test App.app" / "Contents";
    fs::create_directories(contents / "MacOS");
    // It has to be a copy: a symbolic link would be resolved to the client outside the bundle when
    // the running program is looked up.
    fs::copy_file(X11_TEST_CLIENT, contents / "MacOS" / "x11-test-client");
    struct Case {
        const char* what;
        std::string plist;
        std::optional<std::string> name, identifier;
    };
    // With the damaged file the name falls back to the window's class and the identifier is
    // missing, but the bundle's URL is still expected.
    const std::vector<Case> cases{
        {"a whole Info.plist",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>CFBundleIdentifier</key><string>org.example.Bundled</string>"
         "<key>CFBundleName</key><string>Bundled</string></dict></plist>\n",
         "Bundled", "org.example.Bundled"},
        {"a damaged Info.plist", "<plist><dict><key>", "quenta-bundled", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::ofstream(contents / "Info.plist") << test.plist;
        ChildProcess bundled({(contents / "MacOS" / "x11-test-client").string(),
                              "quenta-bundled:50x50+10+10:ffffff"},
                             {{"DISPLAY", server.display()}});
        // The window can be looked up by its title only once the client has reported that it is
        // ready.
        ASSERT_EQ(bundled.nextLine(), "ready");
        marker->setClass(marker->named("quenta-bundled"), "bundled", "quenta-bundled");
        auto application = desktop->runningApplication(bundled.pid());
        ASSERT_TRUE(application);
        EXPECT_EQ(application->localizedName, test.name);
        EXPECT_EQ(application->bundleIdentifier, test.identifier);
        // The parent of Contents is the bundle folder itself. The second argument asks for a
        // folder URL, which ends in a slash.
        EXPECT_EQ(application->bundleURL, fileURL((contents.parent_path()).string(), true));
    }
}

TEST_F(X11ApplicationsTest, ListIsTheWindowManagersWhenItPublishesOneElseTheTopLevelWindows) {
    auto other = windowlessProcess();
    Window otherWindow = marker->create(other->pid());
    // Queries the list again at each call, so the same lambda serves before and after the root
    // properties change.
    auto pids = [&] {
        std::vector<int> result;
        for (const auto& application : desktop->runningApplications()) {
            result.push_back(application.pid);
        }
        return result;
    };
    int clientPid = X11DesktopTest::client->pid();
    // Three entries: the client once despite its two windows, `yes` through its unmapped window,
    // and the test program, which is listed without a window of its own. The order is left open
    // here.
    EXPECT_THAT(pids(), ::testing::UnorderedElementsAre(clientPid, other->pid(), getpid()));
    auto unlaunched = desktop->runningApplication(other->pid());
    ASSERT_TRUE(unlaunched);
    EXPECT_FALSE(unlaunched->finishedLaunching); // its only window was never mapped
    // This window has no class and no entry fits, so the program's name is used.
    EXPECT_EQ(unlaunched->localizedName, "yes");

    // The client still has the input focus; the published active window overrides it.
    marker->setOnRoot("_NET_ACTIVE_WINDOW", XA_WINDOW, {static_cast<long>(otherWindow)});
    EXPECT_TRUE(desktop->runningApplication(other->pid())->active);
    EXPECT_FALSE(client()->active);

    // The other window still exists, but it is not in the published list, so its process drops
    // out. The caller stays, after the listed applications.
    marker->setOnRoot("_NET_CLIENT_LIST", XA_WINDOW, {static_cast<long>(red)});
    EXPECT_THAT(pids(), ::testing::ElementsAre(clientPid, getpid()));
}

TEST_F(X11ApplicationsTest, WindowsOfEndedProcessesAndOtherMachinesAreNoApplications) {
    pid_t ended = endedProcess();
    marker->create(ended);
    // This process really runs here under the pid on the window. Only the machine name tells that
    // the window belongs to another process with the same number elsewhere.
    auto remote = windowlessProcess();
    marker->setMachine(marker->create(remote->pid()), "elsewhere.invalid");
    EXPECT_FALSE(desktop->runningApplication(ended));
    EXPECT_FALSE(desktop->runningApplication(remote->pid()));
    // Shows that the two refusals above do not come from a lookup that finds nothing at all.
    EXPECT_TRUE(client());
    EXPECT_FALSE(ProcessFacts::read(ended));
}

TEST_F(X11ApplicationsTest, HiddenWhenEveryWindowIsIconified) {
    // One window of two is iconified, which is not enough.
    marker->setHidden(red);
    EXPECT_FALSE(client()->hidden);
    marker->setHidden(green);
    EXPECT_TRUE(client()->hidden);
}

TEST_F(X11ApplicationsTest, CallerIsListedWithoutWindowsAndIsTheCurrentApplication) {
    RunningApplication self = desktop->currentApplication();
    EXPECT_EQ(self.pid, getpid());
    EXPECT_EQ(self.executableURL, fileURL(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_EQ(self.executableArchitecture, hostArchitecture);
    EXPECT_TRUE(self.finishedLaunching);
    // The input focus is with the client's window, not with the test program.
    EXPECT_FALSE(self.active);
    EXPECT_TRUE(desktop->runningApplication(getpid()));
}

TEST(ProcessFacts, ArchitectureComesFromTheElfMachine) {
    struct Case {
        const char* what;
        std::string header;
        int architecture;
    };
    // Builds a 64-byte header: 5 bytes of magic and class, the byte order, zeros up to offset 18,
    // two bytes of e_machine and 44 more zeros. The byte order is 1 for little-endian and 2 for
    // big-endian. Thus elf(1, 0, 62) stores 62, 0 and elf(2, 0, 21) stores 0, 21.
    auto elf = [](unsigned char data, unsigned char high, unsigned char low) {
        // The literal is split after \\x7f because the E of ELF is a hexadecimal digit and would
        // be read as part of the escape.
        std::string header("\x7f"
                           "ELF\x02",
                           5);
        header += static_cast<char>(data);
        header.resize(18, '\0');
        // e_machine in the file's byte order
        header += static_cast<char>(data == 2 ? high : low);
        header += static_cast<char>(data == 2 ? low : high);
        return header + std::string(44, '\0');
    };
    // An unlisted machine, a file that is not ELF and a header cut off after the magic all give 0
    // and not an error.
    const std::vector<Case> cases{
        {"x86-64", elf(1, 0, 62), 0x01000007},
        {"i386", elf(1, 0, 3), 7},
        {"arm64", elf(1, 0, 183), 0x0100000c},
        {"ppc64 big-endian", elf(2, 0, 21), 0x01000012},
        {"risc-v", elf(1, 0, 243), 0},
        {"a script", "#!/bin/sh\necho hello there\n", 0},
        {"too short",
         "\x7f"
         "ELF",
         0},
    };
    // The pid in the name keeps test programs that run at the same time from writing to one file.
    auto file = fs::temp_directory_path() / ("elf-" + std::to_string(getpid()));
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::ofstream(file, std::ios::binary) << test.header;
        EXPECT_EQ(elfArchitecture(file.string()), test.architecture);
    }
    fs::remove(file);
    // A file that cannot be opened gives 0 as well.
    EXPECT_EQ(elfArchitecture("/nonexistent/program"), 0);
}

TEST(ProcessFacts, FileURLsEscapeWhatAURLCannotHold) {
    EXPECT_EQ(fileURL("/opt/My App/bin/run"), "file:///opt/My%20App/bin/run");
    // A bare # or ? would end the path and begin a fragment or a query, and % has to be escaped
    // because it starts an escape itself.
    EXPECT_EQ(fileURL("/tmp/a%b#c?d"), "file:///tmp/a%25b%23c%3Fd");
    // Escaping works on bytes, so é, two bytes in UTF-8, becomes two escapes. The flag for a
    // folder adds the final slash.
    EXPECT_EQ(fileURL("/Apps/\xc3\xa9t\xc3\xa9.app", true), "file:///Apps/%C3%A9t%C3%A9.app/");
}

} // namespace
} // namespace platform::desktop::testing
