/* A small GTK 4 shop that takes a card payment through the installed library (vemo/vemo_gtk.h):
 * a window with the amount and a Pay button; Pay hands the createPayment answer to the library,
 * whose payment window opens over the shop's; the outcome and the server's signed answer then
 * appear in the shop's window.
 *
 *   gtk-shop --answer FILE [--key PUBLIC_KEY] [--test-server PORT --test-authority PEM_FILE]
 *
 * FILE holds the createPayment answer the merchant's server received (for instance the one the
 * payment-server simulator writes with --answer-out). With --test-server, test-mode payments go to
 * the simulator on this machine, https://127.0.0.1:PORT, whose certificate authority is in PEM_FILE
 * (vemo_use_loopback_test_server). The outcome and the server's answer are also printed on
 * standard output.
 * Exit status: 0 when the window is closed, 2 for a bad command line, 1 when a file cannot be read
 * or the library refuses the key or the test server. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vemo/vemo_gtk.h>

#define DEFAULT_KEY "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5"

typedef struct {
    GtkWindow* window;
    GtkWidget* pay;
    GtkLabel* outcome;
    GtkTextBuffer* answer;
    char* create_payment_answer;
} Shop;

static void show_outcome(Shop* shop, const char* outcome, const char* answer) {
    printf("gtk-shop: %s\n", outcome);
    if (answer[0]) printf("gtk-shop: answer %s\n", answer);
    fflush(stdout);
    gtk_label_set_text(shop->outcome, outcome);
    gtk_text_buffer_set_text(shop->answer, answer, -1);
    gtk_widget_set_sensitive(shop->pay, TRUE);
}

/* Both callbacks come on GTK's thread once the payment's window has closed. */
static void on_paid(const vemo_response* response, void* user_data) {
    show_outcome(user_data, "Paid", vemo_response_string(response));
}

static void on_failed(const vemo_error* error, const vemo_response* response, void* user_data) {
    char outcome[512];
    snprintf(outcome, sizeof outcome, "Not paid: %s %s (%s)", vemo_error_code(error), vemo_error_message(error),
             vemo_error_detail_code(error));
    show_outcome(user_data, outcome, response ? vemo_response_string(response) : "");
}

static void on_pay(GtkButton* button, gpointer user_data) {
    (void)button;
    Shop* shop = user_data;
    vemo_error* error = NULL;
    gtk_widget_set_sensitive(shop->pay, FALSE);
    gtk_label_set_text(shop->outcome, "Paying...");
    if (!vemo_gtk_process(shop->window, shop->create_payment_answer, on_paid, on_failed, shop, &error)) {
        char outcome[512];
        snprintf(outcome, sizeof outcome, "Refused: %s %s", vemo_error_code(error), vemo_error_message(error));
        show_outcome(shop, outcome, "");
        vemo_error_free(error);
    }
}

static void on_activate(GtkApplication* application, gpointer user_data) {
    Shop* shop = user_data;
    shop->window = GTK_WINDOW(gtk_application_window_new(application));
    gtk_window_set_title(shop->window, "Shop");
    gtk_window_set_default_size(shop->window, 480, 360);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_widget_set_margin_start(box, 16);
    gtk_widget_set_margin_end(box, 16);
    gtk_widget_set_margin_top(box, 16);
    gtk_widget_set_margin_bottom(box, 16);

    GtkWidget* amount = gtk_entry_new();
    gtk_editable_set_text(GTK_EDITABLE(amount), "10.00 EUR");
    gtk_editable_set_editable(GTK_EDITABLE(amount), FALSE); /* the amount is the answer's */
    gtk_widget_set_name(amount, "amount");
    gtk_box_append(GTK_BOX(box), amount);

    shop->pay = gtk_button_new_with_label("Pay");
    gtk_widget_set_name(shop->pay, "pay");
    g_signal_connect(shop->pay, "clicked", G_CALLBACK(on_pay), shop);
    gtk_box_append(GTK_BOX(box), shop->pay);

    shop->outcome = GTK_LABEL(gtk_label_new(""));
    gtk_widget_set_name(GTK_WIDGET(shop->outcome), "outcome");
    gtk_box_append(GTK_BOX(box), GTK_WIDGET(shop->outcome));

    GtkWidget* answer = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(answer), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(answer), GTK_WRAP_CHAR);
    gtk_widget_set_vexpand(answer, TRUE);
    shop->answer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(answer));
    gtk_box_append(GTK_BOX(box), answer);

    gtk_window_set_child(shop->window, box);
    gtk_window_present(shop->window);
    gtk_widget_grab_focus(shop->pay); /* Enter or Space pays */
}

#define USAGE "usage: gtk-shop --answer FILE [--key PUBLIC_KEY] [--test-server PORT --test-authority PEM_FILE]\n"

int main(int argc, char** argv) {
    const char* answer_file = NULL;
    const char* key = DEFAULT_KEY;
    const char* test_port = NULL;
    const char* test_authority = NULL;
    for (int i = 1; i < argc; ++i) {
        if (i + 1 < argc && strcmp(argv[i], "--answer") == 0)
            answer_file = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--key") == 0)
            key = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--test-server") == 0)
            test_port = argv[++i];
        else if (i + 1 < argc && strcmp(argv[i], "--test-authority") == 0)
            test_authority = argv[++i];
        else {
            fprintf(stderr, USAGE);
            return 2;
        }
    }
    if (!answer_file || (test_port == NULL) != (test_authority == NULL)) {
        fprintf(stderr, USAGE);
        return 2;
    }
    Shop shop = {0};
    if (!g_file_get_contents(answer_file, &shop.create_payment_answer, NULL, NULL)) {
        fprintf(stderr, "gtk-shop: cannot read %s\n", answer_file);
        return 1;
    }
    vemo_error* error = NULL;
    if (!vemo_initialize(key, NULL, &error)) {
        fprintf(stderr, "gtk-shop: %s %s\n", vemo_error_code(error), vemo_error_message(error));
        vemo_error_free(error);
        g_free(shop.create_payment_answer);
        return 1;
    }
    if (test_port) {
        char* authority = NULL;
        if (!g_file_get_contents(test_authority, &authority, NULL, NULL)) {
            fprintf(stderr, "gtk-shop: cannot read %s\n", test_authority);
            g_free(shop.create_payment_answer);
            return 1;
        }
        const bool trusted = vemo_use_loopback_test_server(atoi(test_port), authority, &error);
        g_free(authority);
        if (!trusted) {
            fprintf(stderr, "gtk-shop: %s %s\n", vemo_error_code(error), vemo_error_detail_message(error));
            vemo_error_free(error);
            g_free(shop.create_payment_answer);
            return 1;
        }
    }
    GtkApplication* application = gtk_application_new("com.example.GtkShop", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), &shop);
    const int status = g_application_run(G_APPLICATION(application), 1, argv);
    g_object_unref(application);
    g_free(shop.create_payment_answer);
    return status;
}
