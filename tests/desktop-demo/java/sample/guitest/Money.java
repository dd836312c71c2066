package sample.guitest;

import java.math.BigDecimal;
import java.math.RoundingMode;

// Amounts as the configurator shows them, in German currency format ("18.490,00 €").
final class Money {
    private Money() {
    }

    static BigDecimal parse(String shown) {
        String digits = shown == null ? "" : shown.replaceAll("[^0-9,]", "").replace(',', '.');
        if (digits.isEmpty()) {
            throw new StepFailure("\"" + shown + "\" is not an amount");
        }
        return new BigDecimal(digits);
    }

    // The amount less a discount in percent, to the cent.
    static BigDecimal discounted(BigDecimal amount, int percent) {
        return amount.multiply(BigDecimal.valueOf(100 - percent))
                .divide(BigDecimal.valueOf(100), 2, RoundingMode.HALF_EVEN);
    }
}
