package quenta;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import quenta.testing.BridgeProbe;
import quenta.values.CGPoint;

// The class records are process-wide, so these cases run in one order within one test.
class ClassInfoTest {
    static class RecordingQuenta extends Quenta {
        final List<String> calls = new ArrayList<>();
        volatile Thread calledOn;

        @Override
        protected void _calledAXObserverCallback(long observer, long element, long notification,
                long refcon) {
            calledOn = Thread.currentThread();
            calls.add(observer + "," + element + "," + notification + "," + refcon);
            if (refcon < 0) {
                throw new IllegalStateException("a failing handler");
            }
        }
    }

    @Test
    void firstRegistrationReceivesEveryCallbackUntilUnloadAndRecordsRefillAfterwards() {
        Quenta quenta = new Quenta();
        RecordingQuenta first = new RecordingQuenta();
        RecordingQuenta second = new RecordingQuenta();
        BridgeProbe.unload();
        assertFalse(BridgeProbe.isCallbackTargetCached());

        assertTrue(BridgeProbe.registerCallbackTarget(first));
        assertTrue(BridgeProbe.registerCallbackTarget(second));
        BridgeProbe.deliverObserverCallback(1, 2, 3, 4);
        BridgeProbe.deliverObserverCallback(5, 6, 7, -1); // the handler throws; nothing breaks
        BridgeProbe.deliverObserverCallback(8, 9, 10, 11);
        assertEquals(List.of("1,2,3,4", "5,6,7,-1", "8,9,10,11"), first.calls);
        assertEquals(List.of(), second.calls);
        assertTrue(first.calledOn != Thread.currentThread());

        long point = quenta.AXValueCreate(new CGPoint(1, 2));
        assertTrue(BridgeProbe.isPointRecordCached());
        BridgeProbe.unload();
        assertFalse(BridgeProbe.isPointRecordCached());
        assertFalse(BridgeProbe.isCallbackTargetCached());
        assertEquals(new CGPoint(1, 2), quenta.AXValueGetValue(point));
        assertTrue(BridgeProbe.isPointRecordCached());
        quenta.CFRelease(point);

        assertTrue(BridgeProbe.registerCallbackTarget(second));
        BridgeProbe.deliverObserverCallback(12, 13, 14, 15);
        assertEquals(List.of("12,13,14,15"), second.calls);
    }
}
