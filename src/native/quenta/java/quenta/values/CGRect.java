package quenta.values;

import java.util.Objects;

/**
 * A rectangle: its origin and its size. Either field may be set to null; the native side then reads
 * that part as zero.
 */
public class CGRect {
    public CGPoint origin;
    public CGSize size;

    public CGRect(float x, float y, float width, float height) {
        this.origin = new CGPoint(x, y);
        this.size = new CGSize(width, height);
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof CGRect rect
                && Objects.equals(origin, rect.origin)
                && Objects.equals(size, rect.size);
    }

    @Override
    public int hashCode() {
        return Objects.hash(origin, size);
    }

    @Override
    public String toString() {
        return "CGRect(" + origin + ", " + size + ")";
    }
}
