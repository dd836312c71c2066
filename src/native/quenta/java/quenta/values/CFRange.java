package quenta.values;

/** A range of a text or a list: where it starts and how many elements it covers. */
public class CFRange {
    public long location;
    public long length;

    public CFRange(long location, long length) {
        this.location = location;
        this.length = length;
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof CFRange range
                && location == range.location
                && length == range.length;
    }

    @Override
    public int hashCode() {
        return 31 * Long.hashCode(location) + Long.hashCode(length);
    }

    @Override
    public String toString() {
        return "CFRange(" + location + ", " + length + ")";
    }
}
