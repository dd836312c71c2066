package quenta.values;

/** A width and height in screen points (single precision). */
public class CGSize {
    public float width;
    public float height;

    public CGSize(float width, float height) {
        this.width = width;
        this.height = height;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof CGSize size
                && Float.compare(width, size.width) == 0
                && Float.compare(height, size.height) == 0;
    }

    @Override
    public int hashCode() {
        return 31 * Float.hashCode(width) + Float.hashCode(height);
    }

    @Override
    public String toString() {
        return "CGSize(" + width + ", " + height + ")";
    }
}
