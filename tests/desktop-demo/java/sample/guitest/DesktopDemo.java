package sample.guitest;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.math.BigDecimal;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.function.Predicate;
import java.util.function.Supplier;
import java.util.stream.IntStream;
import javax.imageio.ImageIO;
import quenta.appkit.NSRunningApplication;
import quenta.values.CGPoint;
import quenta.values.CGRect;

/**
 * A GUI test of the configurator and the greeting app as a test product writes one: it sees the
 * desktop only through Quenta (running applications, the accessibility tree, posted events, screen
 * capture) and prints each step with its result, then a summary. Exit status 1 when a step failed.
 *
 * <p>Arguments: the greeting app's executable, a folder for the browser it starts, and the file
 * the screen capture goes to. The configurator must already be showing in a browser.
 */
public final class DesktopDemo {
    private static final String GUEST = "Ada Lovelace";
    private static final int INVALID_ELEMENT = -25202;
    // Alpha first, premultiplied, 32-bit little-endian: each int reads as 0xAARRGGBB.
    private static final int ARGB = 2 | (2 << 12);

    private final NotifiedQuenta quenta;
    private final Accessibility ax;
    private final Input input;
    private final Path greetingApp;
    private final Path work;
    private final Path capture;
    private long browser;
    private WebApp greeting;
    private long greetingApplication;
    private BigDecimal basePrice;

    private DesktopDemo(NotifiedQuenta quenta, Accessibility ax, String[] args) {
        this.quenta = quenta;
        this.ax = ax;
        this.input = new Input(quenta);
        this.greetingApp = Path.of(args[0]);
        this.work = Path.of(args[1]);
        this.capture = Path.of(args[2]);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: DesktopDemo GREETING_APP WORK_FOLDER CAPTURE_PNG");
            System.exit(2);
        }
        StepReport report = new StepReport(System.out);
        NotifiedQuenta quenta = new NotifiedQuenta();
        try (Accessibility ax = new Accessibility(quenta)) {
            new DesktopDemo(quenta, ax, args).run(report);
        }
        report.printSummary();
        System.exit(report.allPassed() ? 0 : 1);
    }

    private void run(StepReport report) {
        report.run("list the running applications and find the browser", this::findBrowser);
        report.run("pick a vehicle in the vehicle table", this::pickVehicle);
        report.run("press DiscountButton and read DiscountValue", this::pressDiscountButton);
        report.run("type 12 into the discount field", this::typeDiscount);
        report.run("open the Help sheet from the toolbar and press Reset", this::resetFromHelp);
        report.run("capture the display", this::captureDisplay);
        try {
            report.run("start the greeting app in a browser", this::startGreetingApp);
            report.run("type a name, press the button and read the alert", this::greet);
        } finally {
            if (greeting != null) {
                greeting.close();
            }
        }
    }

    private String findBrowser() throws InterruptedException {
        NSRunningApplication[] running = Bound.await("a browser among the running applications",
                () -> {
                    NSRunningApplication[] all = quenta.runningApplications();
                    return Arrays.stream(all).anyMatch(DesktopDemo::isBrowser) ? all : null;
                });
        NSRunningApplication found =
                Arrays.stream(running).filter(DesktopDemo::isBrowser).findFirst().orElseThrow();
        browser = awaitAccessible(found.getProcessIdentifier());
        return found.getLocalizedName() + " (pid " + found.getProcessIdentifier() + ", "
                + found.getExecutableURL() + "), one of " + running.length
                + " running applications";
    }

    private static boolean isBrowser(NSRunningApplication application) {
        String executable = application.getExecutableURL();
        return executable != null && executable.endsWith("/chromium");
    }

    // The application's element once the application answers on the accessibility bus.
    private long awaitAccessible(int pid) throws InterruptedException {
        long application = ax.application(pid);
        Bound.await("pid " + pid + " on the accessibility bus",
                () -> ax.answers(application) ? application : null);
        return application;
    }

    private String pickVehicle() throws InterruptedException {
        long cell = awaitElement(browser, "a cell of the vehicle table", ax.role("AXCell"));
        String vehicle = ax.text(cell, "AXTitle");
        Supplier<String> price = value(browser, "BasePrice");
        input.click(ax.frame(cell));
        String shown = Bound.await("a base price after picking " + vehicle, () -> {
            String text = price.get();
            return text != null && !text.equals("0") ? text : null;
        });
        basePrice = Money.parse(shown);
        if (basePrice == null) {
            throw new StepFailure("BasePrice shows \"" + shown + "\", not an amount");
        }
        return vehicle + ", base price " + shown;
    }

    private String pressDiscountButton() throws InterruptedException {
        press(browser, "DiscountButton", ax.identifier("DiscountButton"));
        Bound.awaitText("DiscountValue after the press", "5", value(browser, "DiscountValue"));
        return "DiscountValue is 5, final price " + awaitFinalPrice(5);
    }

    private String typeDiscount() throws InterruptedException {
        long field = awaitElement(browser, "DiscountValue", ax.identifier("DiscountValue"));
        String before = ax.text(field, "AXValue");
        input.click(ax.frame(field));
        input.press(browser, Input.KEY_END);
        for (int i = 0; before != null && i < before.length(); ++i) {
            input.press(browser, Input.KEY_BACKSPACE);
        }
        input.type(browser, "12");
        Bound.awaitText("DiscountValue after typing", "12", value(browser, "DiscountValue"));
        return "DiscountValue is 12, final price " + awaitFinalPrice(12);
    }

    // The final price once it is the base price less the discount.
    private String awaitFinalPrice(int discount) throws InterruptedException {
        if (basePrice == null) {
            throw new StepFailure("no base price to check against: no vehicle was picked");
        }
        BigDecimal expected = Money.discounted(basePrice, discount);
        Supplier<String> price = value(browser, "CalculatedPrice");
        String[] last = {null};
        try {
            return Bound.await("the final price", () -> {
                last[0] = price.get();
                BigDecimal shown = Money.parse(last[0]);
                return shown != null && shown.compareTo(expected) == 0
                        ? last[0]
                        : null;
            });
        } catch (StepFailure failure) {
            throw new StepFailure("CalculatedPrice: expected " + expected + " (" + basePrice
                    + " less " + discount + " %), still \"" + last[0] + "\"");
        }
    }

    private String resetFromHelp() throws InterruptedException {
        press(browser, "the toolbar's Help button", ax.roleAndTitle("AXButton", "Help"));
        Predicate<Long> resetButton = ax.roleAndTitle("AXButton", "Reset");
        press(browser, "Reset in the Help sheet", resetButton);
        Bound.await("the Help sheet to close", () -> ax.find(browser, resetButton) == 0 ? 1 : null);
        // Reset clears the selection and keeps the discount text.
        Bound.awaitText("BasePrice after Reset", "0", value(browser, "BasePrice"));
        Bound.awaitText("DiscountValue after Reset", "12", value(browser, "DiscountValue"));
        return "the sheet closed; no vehicle picked (BasePrice 0), DiscountValue still 12";
    }

    // The display that shows the configurator's window.
    private String captureDisplay() throws IOException {
        long window = browser == 0 ? 0 : ax.find(browser, ax.role("AXWindow"));
        if (window == 0) {
            throw new StepFailure("the browser has no window");
        }
        CGRect frame = ax.frame(window);
        int[] displays = quenta.CGGetDisplaysWithPoint(new CGPoint(
                frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
        if (displays == null || displays.length == 0) {
            throw new StepFailure("no display shows the browser's window at " + frame);
        }
        long image = quenta.CGDisplayCreateImage(displays[0]);
        if (image == 0) {
            throw new StepFailure("display " + displays[0] + " gave no image");
        }
        int width = (int) quenta.CGImageGetWidth(image);
        int height = (int) quenta.CGImageGetHeight(image);
        int[] pixels = quenta.getImageIntBuffer(image, ARGB, 0, 0, 0);
        quenta.CGImageRelease(image);
        long colours = IntStream.of(pixels).map(argb -> argb & 0xFFFFFF).distinct().count();
        if (colours < 2) {
            throw new StepFailure("the capture is all one colour: nothing is shown");
        }
        BufferedImage picture = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        picture.setRGB(0, 0, width, height, pixels, 0, width);
        Files.createDirectories(capture.toAbsolutePath().getParent());
        if (!ImageIO.write(picture, "png", capture.toFile())) {
            throw new StepFailure("no PNG writer in this Java runtime");
        }
        return capture.toAbsolutePath() + " (" + width + " x " + height + ", " + colours
                + " colours)";
    }

    private String startGreetingApp() throws Exception {
        greeting = new WebApp(greetingApp, work.resolve("greeting-browser"));
        NSRunningApplication app = Bound.await("the greeting app's browser among the running"
                + " applications", () -> quenta.runningApplicationWithProcessIdentifier(
                        greeting.browserPid()));
        greetingApplication = awaitAccessible(app.getProcessIdentifier());
        awaitElement(greetingApplication, "the name field", ax.identifier("textField"));
        return greeting.url() + " in " + app.getLocalizedName() + " (pid "
                + app.getProcessIdentifier() + ")";
    }

    private String greet() throws InterruptedException {
        long application = greetingApplication;
        long field = awaitElement(application, "the name field", ax.identifier("textField"));
        input.click(ax.frame(field));
        input.type(application, GUEST);
        Bound.awaitText("the name field after typing", GUEST, value(application, "textField"));

        long[] observer = new long[1];
        succeed("creating an observer",
                quenta._AXObserverCreateAndAddRunLoopSource(greeting.browserPid(), observer));
        ax.own(observer[0]);
        for (String notification : new String[] {"AXCreated", "AXFocusedUIElementChanged"}) {
            succeed("observing " + notification, quenta.AXObserverAddNotification(observer[0],
                    application, ax.name(notification), 0));
        }
        press(application, "the greeting button", ax.identifier("button"));
        String title = awaitAlertTitle();
        String expected = "Hello, " + GUEST + "!";
        if (!expected.equals(title)) {
            throw new StepFailure("the alert's title is \"" + title + "\", not \"" + expected
                    + "\"");
        }
        return "typed \"" + GUEST + "\", the alert says \"" + title + "\"";
    }

    // The title of the first alert that a notification tells of: the page adds the alert to a
    // group of it, which the notification names.
    private String awaitAlertTitle() throws InterruptedException {
        long deadline = System.nanoTime() + Bound.PATIENCE.toNanos();
        for (NotifiedQuenta.Notification heard; (heard = quenta.next(deadline)) != null;) {
            long alert = ax.find(ax.own(heard.element()), ax.subrole("AXDialog"));
            String title = alert == 0 ? null : ax.text(alert, "AXTitle");
            if (title != null && !title.isEmpty()) {
                return title;
            }
        }
        throw new StepFailure("no notification told of an alert within "
                + Bound.PATIENCE.toSeconds() + " s");
    }

    // Presses the element, finding it again when the page replaced it in the meantime.
    private void press(long root, String what, Predicate<Long> match)
            throws InterruptedException {
        if (root == 0) {
            throw new StepFailure("cannot press " + what + ": its application was not found");
        }
        Bound.await("a press on " + what, () -> {
            long element = ax.find(root, match);
            int error = element == 0 ? INVALID_ELEMENT : ax.press(element);
            if (error == INVALID_ELEMENT) {
                return null;
            }
            succeed("AXPress on " + what, error);
            return what;
        });
    }

    // The AXValue of the element with the identifier, found again when the page replaced it.
    private Supplier<String> value(long root, String identifier) {
        long[] element = {0};
        return () -> {
            String text = element[0] == 0 ? null : ax.text(element[0], "AXValue");
            if (text == null && root != 0) {
                element[0] = ax.find(root, ax.identifier(identifier));
                text = element[0] == 0 ? null : ax.text(element[0], "AXValue");
            }
            return text;
        };
    }

    private long awaitElement(long root, String what, Predicate<Long> match)
            throws InterruptedException {
        if (root == 0) {
            throw new StepFailure("cannot look for " + what + ": its application was not found");
        }
        return Bound.await(what + " in the accessibility tree", () -> {
            long found = ax.find(root, match);
            return found == 0 ? null : found;
        });
    }

    private static void succeed(String what, int error) {
        if (error != Accessibility.SUCCESS) {
            throw new StepFailure(what + " failed with accessibility error " + error);
        }
    }
}
