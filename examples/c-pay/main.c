/* A plain C program that takes one card payment through the installed library and has no main loop
 * of its own: vemo_gtk_process_and_wait opens the payment's window, runs the library until the
 * outcome has been delivered, and returns. The program makes no GTK call itself.
 *
 *   c-pay --answer FILE [--key PUBLIC_KEY] [--test-server PORT --test-authority PEM_FILE]
 *
 * FILE holds the createPayment answer the merchant's server received (for instance the one the
 * payment-server simulator writes with --answer-out). With --test-server, test-mode payments go to
 * the simulator on this machine, https://127.0.0.1:PORT, whose certificate authority is in PEM_FILE
 * (vemo_use_loopback_test_server). Prints "c-pay: Paid" and "c-pay: answer <the server's signed
 * answer>", or "c-pay: Not paid: CODE MESSAGE (DETAIL)" (with a hint when there is no display).
 * Exit status: 0 when paid, 1 when not paid or a file or the library refuses, 2 for a bad command line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vemo/vemo_detail.h>
#include <vemo/vemo_gtk.h>

#define DEFAULT_KEY "69876357:testpublickey_DEMOPUBLICKEY95me92597fd28tGD4r5"
#define USAGE "usage: c-pay --answer FILE [--key PUBLIC_KEY] [--test-server PORT --test-authority PEM_FILE]\n"

/* The whole file as a string the caller frees, or NULL. */
static char* read_file(const char* path) {
    FILE* file = fopen(path, "rb");
    char* text = NULL;
    size_t length = 0;
    for (size_t size = 4096; file; size *= 2) {
        char* grown = realloc(text, size + 1);
        if (!grown) break;
        text = grown;
        length += fread(text + length, 1, size - length, file);
        if (length < size) {
            text[length] = '\0';
            const int failed = ferror(file);
            fclose(file);
            if (!failed) return text;
            file = NULL;
        }
    }
    if (file) fclose(file);
    free(text);
    fprintf(stderr, "c-pay: cannot read %s\n", path);
    return NULL;
}

static void print_failure(const vemo_error* error) {
    /* An error without a detail has "" as detail code. */
    const char* detail = vemo_error_detail_code(error);
    printf("c-pay: Not paid: %s %s (%s)\n", vemo_error_code(error), vemo_error_message(error), detail);
    if (strcmp(detail, VEMO_DETAIL_NO_DISPLAY) == 0)
        printf("c-pay: no display to show the payment's window: run it on a desktop or under xvfb-run -a\n");
    fflush(stdout);
}

static void on_paid(const vemo_response* response, void* paid) {
    printf("c-pay: Paid\nc-pay: answer %s\n", vemo_response_string(response));
    fflush(stdout);
    *(int*)paid = 1;
}

static void on_failed(const vemo_error* error, const vemo_response* response, void* paid) {
    (void)response;
    (void)paid;
    print_failure(error);
}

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
    char* answer = read_file(answer_file);
    if (!answer) return 1;
    int paid = 0;
    vemo_error* error = NULL;
    bool ready = vemo_initialize(key, NULL, &error);
    if (ready && test_port) {
        char* authority = read_file(test_authority);
        ready = authority && vemo_use_loopback_test_server(atoi(test_port), authority, &error);
        free(authority);
    }
    /* One payment: returns once its callback has returned. */
    if (ready) vemo_gtk_process_and_wait(NULL, answer, on_paid, on_failed, &paid, &error);
    if (error) {
        print_failure(error);
        vemo_error_free(error);
    }
    free(answer);
    return paid ? 0 : 1;
}
