package quenta.values;

/** A point in screen coordinates, as the desktop's geometry hands it to Java (single precision). */
public class CGPoint {
    public float x;
    public float y;

    public CGPoint(float x, float y) {
        this.x = x;
        this.y = y;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof CGPoint point
                && Float.compare(x, point.x) == 0
                && Float.compare(y, point.y) == 0;
    }

    @Override
    public int hashCode() {
        return 31 * Float.hashCode(x) + Float.hashCode(y);
    }

    @Override
    public String toString() {
        return "CGPoint(" + x + ", " + y + ")";
    }
}
