/* A DLL plugin for orbek: the command "Wuerfel" (code 70) rolls a die and puts the roll into the
 * script variable Wurf; the group WUERFEL answers [WUERFEL.WURF], [WUERFEL.ANZAHL] and
 * [WUERFEL.SEITEN] and takes the assignments WUERFEL.SEITEN=n and WUERFEL.START=n (the seed).
 *
 * Parameters of the command:
 *   (empty)        roll once
 *   Lies NAME      reads the script variable NAME through the runtime and stores it in Gelesen
 *   Alarm LABEL    runs the script's interrupt routine LABEL before the command returns
 *   Fehler TEXT    reports TEXT as a runtime error
 *   Farbe TEXT     puts the colour number of TEXT ("$" and a number, a palette number) into Farbe
 *   Breite MM      puts the width of MM millimetres in screen pixels into the variable Breite
 *
 * Build: cc -shared -fPIC -I<orbek include folder> wuerfel.c -o oBPIWuerfel.obd
 */
#include <orbek/plugin.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#ifndef WUERFEL_CODE
#define WUERFEL_CODE 70
#endif

static orbek_plugin_callback runtime;
static unsigned long seed = 1;
static int sides = 6;
static int last;
static int count;

static const char keyword[] = "Wuerfel";

static const char* key_text(void) {
#ifdef WUERFEL_WRONG_KEY
    return "ein anderes Programm";
#else
    return orbek_plugin_key();
#endif
}

static void copy_text(char* out, size_t size, const char* text) {
    size_t n = strlen(text);
    if (n >= size) n = size - 1;
    memcpy(out, text, n);
    out[n] = '\0';
}

static void set_script_variable(const char* name, const char* value) {
    char pair[1200];
    snprintf(pair, sizeof pair, "%s=%s", name, value);
    /* flags 2: the value is stored as it is, without substitution */
    runtime("SETVAR", pair, -1, 2, NULL);
}

static void roll(void) {
    char text[16];
    seed = seed * 1103515245ul + 12345ul;
    last = (int)((seed >> 16) % (unsigned long)sides) + 1;
    ++count;
    snprintf(text, sizeof text, "%d", last);
    set_script_variable("Wurf", text);
}

static void read_variable(const char* name) {
    char value[1000];
    int32_t needed;
    /* The request goes in the buffer that takes the answer; the length given is the buffer's
     * size. A value that does not fit is not copied, and the needed length tells how much room
     * it wants. */
    snprintf(value, sizeof value, "[%s]", name);
    needed = runtime("SUBST", value, (int32_t)sizeof value, 0, value);
    if (needed >= (int32_t)sizeof value) return;
    value[needed] = '\0';
    set_script_variable("Gelesen", value);
}

int32_t oBD_Initialize2(orbek_plugin_callback callback) {
    runtime = callback;
    return orbek_plugin_check_value(keyword, WUERFEL_CODE, key_text());
}

int32_t oBD_CmdNumber(void) { return WUERFEL_CODE; }

int32_t oBD_RunInit(void) {
    last = 0;
    count = 0;
    return 1;
}

int32_t oBD_Stop(void) { return 1; }

int32_t oBD_Version(void) { return 10203; }

int32_t oBD_SetWindow(intptr_t window, intptr_t drawing) {
    (void)window;
    (void)drawing;
    return 1;
}

int32_t oBD_Execute(char* parameter) {
    if (strncasecmp(parameter, "Lies ", 5) == 0) {
        read_variable(parameter + 5);
    } else if (strncasecmp(parameter, "Alarm ", 6) == 0) {
        runtime("INTERRUPT", parameter + 6, -1, 0, NULL);
    } else if (strncasecmp(parameter, "Farbe ", 6) == 0) {
        char number[16];
        snprintf(number, sizeof number, "%d", (int)runtime("GETCOLOR", parameter + 6, -1, 0, NULL));
        set_script_variable("Farbe", number);
    } else if (strncasecmp(parameter, "Breite ", 7) == 0) {
        char pixels[64];
        /* flags 3: screen pixels */
        int32_t n = runtime("MEASUREX", parameter + 7, -1, 3, NULL);
        if (n > 0 && n < (int32_t)sizeof pixels) {
            snprintf(pixels, sizeof pixels, "%s", parameter + 7);
            runtime("MEASUREX", pixels, (int32_t)sizeof pixels, 3, pixels);
            pixels[n] = '\0';
            set_script_variable("Breite", pixels);
        }
    } else if (strncasecmp(parameter, "Fehler ", 7) == 0) {
        runtime("RAISEERROR", parameter + 7, -1, 0, NULL);
#ifdef WUERFEL_TEST_ACTIONS
    } else if (strcasecmp(parameter, "Absturz") == 0) {
        volatile int* nowhere = NULL;
        *nowhere = 1;
    } else if (strcasecmp(parameter, "Ueberlauf") == 0) {
        /* writes far past the parameter's buffer */
        memset(parameter, 'x', 1 << 20);
#endif
    } else {
        roll();
    }
    return 1;
}

int32_t oBD_ComParas(char* keyword_out, char* comment, char* default_parameter) {
    copy_text(keyword_out, ORBEK_PLUGIN_KEYWORD_SIZE, keyword);
    copy_text(comment, ORBEK_PLUGIN_COMMENT_SIZE, "Wirft einen Wuerfel");
    copy_text(default_parameter, ORBEK_PLUGIN_DEFAULT_PARAMETER_SIZE, "");
    return 1;
}

int32_t oBD_GetVar(const char* item, char* parameter, int32_t no_side_effects, char* result) {
    (void)parameter;
    (void)no_side_effects;
    if (strcasecmp(item, "WURF") == 0) return -(int32_t)(snprintf(result, 16, "%d", last) + 1);
    if (strcasecmp(item, "ANZAHL") == 0) return snprintf(result, 16, "%d", count);
    if (strcasecmp(item, "SEITEN") == 0) return snprintf(result, 16, "%d", sides);
    return 0;
}

int32_t oBD_SetVar(const char* item, const char* value) {
    int n = 0;
    if (sscanf(value, "%d", &n) != 1) return 0;
    if (strcasecmp(item, "SEITEN") == 0 && n > 0) {
        sides = n;
        return 1;
    }
    if (strcasecmp(item, "START") == 0) {
        seed = (unsigned long)n;
        return 1;
    }
    return 0;
}

int32_t oBD_VarCategory(char* group) {
    copy_text(group, ORBEK_PLUGIN_GROUP_SIZE, "WUERFEL");
    return 1;
}
