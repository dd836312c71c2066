package sample.guitest;

import java.math.BigDecimal;
import java.math.RoundingMode;

// Amounts as the configurator shows them, in German currency format ("18.490,00 €", with a
// no-break space before the sign).
final class Money {
    private Money() {
    }

    // The amount, or null when the text shows none.
    static BigDecimal parse(String shown) {
        if (shown == null || !shown.matches("[0-9.]+(,[0-9]+)?\\h*€")) {
            return null;
        }
        return new BigDecimal(shown.replaceAll("[^0-9,]", "").replace(',', '.'));
    }

    // The amount less a discount in percent, to the cent.
    static BigDecimal discounted(BigDecimal amount, int percent) {
        return amount.multiply(BigDecimal.valueOf(100 - percent))
                .divide(BigDecimal.valueOf(100), 2, RoundingMode.HALF_EVEN);
    }
}
