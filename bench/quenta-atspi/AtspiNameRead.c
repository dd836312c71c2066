// The baseline of the title benchmark: a bare libatspi name read, from C. Finds the accessible
// whose accessible id is ID in the application of PID, says "ready", then for every line "N" on
// its input reads that accessible's name N times and prints the nanoseconds per read.
//
//   atspi-name-read PID ID
#include <atspi/atspi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static AtspiAccessible* withId(AtspiAccessible* accessible, const char* id) {
    gchar* own = atspi_accessible_get_accessible_id(accessible, NULL);
    int match = own && strcmp(own, id) == 0;
    g_free(own);
    if (match) {
        return g_object_ref(accessible);
    }
    AtspiAccessible* found = NULL;
    int count = atspi_accessible_get_child_count(accessible, NULL);
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(accessible, i, NULL);
        if (child) {
            found = withId(child, id);
            g_object_unref(child);
        }
    }
    return found;
}

static AtspiAccessible* find(int pid, const char* id) {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    AtspiAccessible* found = NULL;
    int count = atspi_accessible_get_child_count(desktop, NULL);
    for (int i = 0; i < count && !found; ++i) {
        AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, NULL);
        if (application && (int)atspi_accessible_get_process_id(application, NULL) == pid) {
            found = withId(application, id);
        }
        if (application) {
            g_object_unref(application);
        }
    }
    g_object_unref(desktop);
    return found;
}

static double nanoseconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e9 + now.tv_nsec;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: atspi-name-read PID ID\n");
        return 2;
    }
    if (atspi_init() == 2) {
        fprintf(stderr, "atspi-name-read: no accessibility bus\n");
        return 1;
    }
    AtspiAccessible* target = find(atoi(argv[1]), argv[2]);
    if (!target) {
        fprintf(stderr, "atspi-name-read: no accessible %s in process %s\n", argv[2], argv[1]);
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    long reads;
    while (scanf("%ld", &reads) == 1 && reads > 0) {
        double start = nanoseconds();
        for (long i = 0; i < reads; ++i) {
            g_free(atspi_accessible_get_name(target, NULL));
        }
        printf("%.0f\n", (nanoseconds() - start) / (double)reads);
        fflush(stdout);
    }
    g_object_unref(target);
    return 0;
}
