package quenta.testing;

import java.nio.file.Files;
import java.nio.file.Path;
import quenta.Quenta;

/** A VM that uses the bridge and tells which file of the library it mapped. */
public final class LoadReport {
    private LoadReport() {
    }

    public static void main(String[] args) throws Exception {
        System.out.println("AXValue type id: " + new Quenta().AXValueGetTypeID());
        for (String line : Files.readAllLines(Path.of("/proc/self/maps"))) {
            int path = line.indexOf('/');
            if (path >= 0 && line.contains("libquenta")) {
                System.out.println("loaded: " + line.substring(path));
                return;
            }
        }
        System.out.println("loaded: nothing");
    }
}
