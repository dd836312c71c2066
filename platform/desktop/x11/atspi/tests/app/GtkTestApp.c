// A small GTK 3 window for the accessibility tests: a text field, a button that copies the field
// into a label, and a check box, each with an accessible id. Prints "ready <pid>" once the window
// is shown and "applied <text>" whenever the button is pressed. A second button removes the check
// box, so that a test can hold an element whose object has gone. A text view holds two lines.
// A list of colours says "selected <row>" when its selection changes; "Open" shows a dialog
// ("dialog shown"), whose buttons close it again ("dialog closed <response>"); "Grow" moves the
// window to 80,90 and makes it 400 × 520. Pressing Enter in the text field says "confirmed <text>",
// its context menu "menu shown".
#include <gtk/gtk.h>
#include <stdio.h>
#include <unistd.h>

static GtkWidget* field;
static GtkWidget* status;

static void identify(GtkWidget* widget, const char* id) {
    atk_object_set_accessible_id(gtk_widget_get_accessible(widget), id);
}

static void onApply(GtkButton* button, gpointer data) {
    (void)button;
    (void)data;
    const char* text = gtk_entry_get_text(GTK_ENTRY(field));
    char* shown = g_strdup_printf("Applied: %s", text);
    gtk_label_set_text(GTK_LABEL(status), shown);
    g_free(shown);
    printf("applied %s\n", text);
    fflush(stdout);
}

static void onForget(GtkButton* button, gpointer agree) {
    (void)button;
    gtk_widget_destroy(GTK_WIDGET(agree));
    printf("forgotten\n");
    fflush(stdout);
}

static void say(const char* line) {
    printf("%s\n", line);
    fflush(stdout);
}

static void onConfirm(GtkEntry* entry, gpointer data) {
    (void)data;
    printf("confirmed %s\n", gtk_entry_get_text(entry));
    fflush(stdout);
}

static void onPopup(GtkEntry* entry, GtkWidget* menu, gpointer data) {
    (void)entry;
    (void)menu;
    (void)data;
    say("menu shown");
}

static void onRowSelected(GtkListBox* list, GtkListBoxRow* row, gpointer data) {
    (void)list;
    (void)data;
    printf("selected %d\n", row ? gtk_list_box_row_get_index(row) : -1);
    fflush(stdout);
}

static void onDialogResponse(GtkDialog* dialog, gint response, gpointer data) {
    (void)data;
    gtk_widget_destroy(GTK_WIDGET(dialog));
    printf("dialog closed %d\n", response);
    fflush(stdout);
}

static void onDialogMapped(GtkWidget* dialog, gpointer data) {
    (void)dialog;
    (void)data;
    say("dialog shown");
}

static void onOpen(GtkButton* button, gpointer window) {
    (void)button;
    GtkWidget* dialog =
        gtk_dialog_new_with_buttons("Note", GTK_WINDOW(window), GTK_DIALOG_DESTROY_WITH_PARENT,
                                    "OK", GTK_RESPONSE_OK, "Cancel", GTK_RESPONSE_CANCEL, NULL);
    identify(dialog, "NoteDialog");
    identify(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK), "NoteOK");
    g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse), NULL);
    g_signal_connect(dialog, "map-event", G_CALLBACK(onDialogMapped), NULL);
    gtk_widget_show_all(dialog);
}

static void onGrow(GtkButton* button, gpointer window) {
    (void)button;
    gtk_window_move(GTK_WINDOW(window), 80, 90);
    gtk_window_resize(GTK_WINDOW(window), 400, 520);
}

static gboolean announce(gpointer data) {
    (void)data;
    printf("ready %d\n", (int)getpid());
    fflush(stdout);
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    g_set_prgname("quenta-gtk-test");

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Quenta Test");
    gtk_window_move(GTK_WINDOW(window), 40, 60);
    gtk_window_set_default_size(GTK_WINDOW(window), 320, 200);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_container_add(GTK_CONTAINER(window), box);

    field = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(field), "hello");
    identify(field, "NameField");
    gtk_box_pack_start(GTK_BOX(box), field, FALSE, FALSE, 0);

    GtkWidget* apply = gtk_button_new_with_label("Apply");
    identify(apply, "ApplyButton");
    g_signal_connect(apply, "clicked", G_CALLBACK(onApply), NULL);
    gtk_box_pack_start(GTK_BOX(box), apply, FALSE, FALSE, 0);

    status = gtk_label_new("Nothing applied");
    identify(status, "StatusLabel");
    gtk_box_pack_start(GTK_BOX(box), status, FALSE, FALSE, 0);

    GtkWidget* agree = gtk_check_button_new_with_label("Agree");
    identify(agree, "AgreeCheck");
    gtk_box_pack_start(GTK_BOX(box), agree, FALSE, FALSE, 0);

    GtkWidget* forget = gtk_button_new_with_label("Forget");
    identify(forget, "ForgetButton");
    g_signal_connect(forget, "clicked", G_CALLBACK(onForget), agree);
    gtk_box_pack_start(GTK_BOX(box), forget, FALSE, FALSE, 0);

    g_signal_connect(field, "activate", G_CALLBACK(onConfirm), NULL);
    g_signal_connect(field, "populate-popup", G_CALLBACK(onPopup), NULL);

    GtkWidget* notes = gtk_text_view_new();
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(notes)), "first line\nsecond",
                             -1);
    identify(notes, "NotesView");
    gtk_box_pack_start(GTK_BOX(box), notes, FALSE, FALSE, 0);

    GtkWidget* disabled = gtk_button_new_with_label("Unavailable");
    gtk_widget_set_sensitive(disabled, FALSE);
    identify(disabled, "DisabledButton");
    gtk_box_pack_start(GTK_BOX(box), disabled, FALSE, FALSE, 0);

    GtkWidget* colors = gtk_list_box_new();
    identify(colors, "ColorList");
    const char* names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        gtk_container_add(GTK_CONTAINER(colors), gtk_label_new(names[i]));
    }
    g_signal_connect(colors, "row-selected", G_CALLBACK(onRowSelected), NULL);
    gtk_box_pack_start(GTK_BOX(box), colors, FALSE, FALSE, 0);

    GtkWidget* open = gtk_button_new_with_label("Open");
    identify(open, "OpenButton");
    g_signal_connect(open, "clicked", G_CALLBACK(onOpen), window);
    gtk_box_pack_start(GTK_BOX(box), open, FALSE, FALSE, 0);

    GtkWidget* grow = gtk_button_new_with_label("Grow");
    identify(grow, "GrowButton");
    g_signal_connect(grow, "clicked", G_CALLBACK(onGrow), window);
    gtk_box_pack_start(GTK_BOX(box), grow, FALSE, FALSE, 0);

    gtk_widget_show_all(window);
    g_idle_add(announce, NULL);
    gtk_main();
    return 0;
}
