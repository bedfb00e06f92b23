// The emulated handheld's built-in pad: a uinput device with the name, ids and buttons of the
// retrogame_joypad that many handhelds' kernels create, pressed by words read from a port.
//   pad PORT    reads lines from PORT (the virtio serial port the host writes to): "B", "START",
//               "UP", ... taps that button (press, then release); "B down" and "B up" press and
//               release it. Each line is answered on standard output ("pad: B tapped").
#include <linux/input.h>
#include <linux/uinput.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct Button {
    const char *name;
    int code;
};

// In the kernel's order of codes, which is the order SDL numbers them in (b0, b1, ...), so the
// firmware's mapping line for this pad names them as the real pad's do.
const Button BUTTONS[] = {
    {"B", BTN_SOUTH},
    {"A", BTN_EAST},
    {"X", BTN_NORTH},
    {"Y", BTN_WEST},
    {"L1", BTN_TL},
    {"R1", BTN_TR},
    {"L2", BTN_TL2},
    {"R2", BTN_TR2},
    {"SELECT", BTN_SELECT},
    {"START", BTN_START},
    {"GUIDE", BTN_MODE},
    {"L3", BTN_THUMBL},
    {"R3", BTN_THUMBR},
    {"UP", BTN_DPAD_UP},
    {"DOWN", BTN_DPAD_DOWN},
    {"LEFT", BTN_DPAD_LEFT},
    {"RIGHT", BTN_DPAD_RIGHT},
};
const int BUTTON_COUNT = sizeof BUTTONS / sizeof BUTTONS[0];
// The two sticks, at rest in the middle.
const int AXES[] = {ABS_X, ABS_Y, ABS_RX, ABS_RY};
const int AXIS_COUNT = sizeof AXES / sizeof AXES[0];

const Button *find_button(const char *name) {
    for (int i = 0; i < BUTTON_COUNT; i++) {
        if (strcmp(BUTTONS[i].name, name) == 0) {
            return &BUTTONS[i];
        }
    }
    return nullptr;
}

bool emit(int fd, int type, int code, int value) {
    input_event event;
    memset(&event, 0, sizeof event);
    event.type = static_cast<__u16>(type);
    event.code = static_cast<__u16>(code);
    event.value = value;
    return write(fd, &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

bool press(int fd, int code, int value) {
    return emit(fd, EV_KEY, code, value) && emit(fd, EV_SYN, SYN_REPORT, 0);
}

// Creates the pad; -1 when uinput refuses.
int create_pad() {
    int fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0;
    for (int i = 0; ok && i < BUTTON_COUNT; i++) {
        ok = ioctl(fd, UI_SET_KEYBIT, BUTTONS[i].code) == 0;
    }
    for (int i = 0; ok && i < AXIS_COUNT; i++) {
        uinput_abs_setup axis;
        memset(&axis, 0, sizeof axis);
        axis.code = static_cast<__u16>(AXES[i]);
        axis.absinfo.minimum = -1800;
        axis.absinfo.maximum = 1800;
        axis.absinfo.flat = 32;
        ok = ioctl(fd, UI_SET_ABSBIT, AXES[i]) == 0 && ioctl(fd, UI_ABS_SETUP, &axis) == 0;
    }
    uinput_setup setup;
    memset(&setup, 0, sizeof setup);
    setup.id.bustype = BUS_HOST;
    setup.id.vendor = 0x484b;
    setup.id.product = 0x1101;
    setup.id.version = 0x0100;
    snprintf(setup.name, sizeof setup.name, "retrogame_joypad");
    ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

// Carries out one line: a button's name, then nothing (a tap), "down" or "up".
void handle_line(int pad, char *line) {
    char *mode = strchr(line, ' ');
    if (mode != nullptr) {
        *mode++ = '\0';
    }
    const Button *button = find_button(line);
    if (button == nullptr) {
        printf("pad: no button %s\n", line);
        return;
    }
    bool ok;
    const char *done;
    if (mode == nullptr || *mode == '\0') {
        ok = press(pad, button->code, 1) && press(pad, button->code, 0);
        done = "tapped";
    } else if (strcmp(mode, "down") == 0) {
        ok = press(pad, button->code, 1);
        done = "pressed";
    } else if (strcmp(mode, "up") == 0) {
        ok = press(pad, button->code, 0);
        done = "released";
    } else {
        printf("pad: no way to press %s: %s\n", button->name, mode);
        return;
    }
    printf("pad: %s %s%s\n", button->name, ok ? done : "not ", ok ? "" : done);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int pad = create_pad();
    if (pad < 0) {
        fprintf(stderr, "pad: no uinput device: %s\n", strerror(errno));
        return 1;
    }
    FILE *port = fopen(argv[1], "r");
    if (port == nullptr) {
        fprintf(stderr, "pad: cannot open %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    printf("pad: retrogame_joypad ready\n");
    char line[64];
    // The port reads end of file while the host has no connection: wait for the next one.
    for (;;) {
        if (fgets(line, sizeof line, port) == nullptr) {
            clearerr(port);
            usleep(100000);
            continue;
        }
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] != '\0') {
            handle_line(pad, line);
        }
    }
}
