#include "CommandLinePick.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "CaptureSource.h"
#include "Clipboard.h"
#include "Form2.h"

namespace {

// With --copy the program runs in two parts (SplitForClipboard).
int callerPipe = -1;      // in the capturing part: where the waiting part reads the status
pid_t capturingPart = 0;  // in the waiting part: the other one

// The waiting part passes a signal meant for the program on, so that an interrupted pick ends.
void PassOn(int signal) {
    if (capturingPart > 0) kill(capturingPart, signal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

[[noreturn]] void WaitForThePick(int fromCapture, pid_t capture) {
    capturingPart = capture;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, PassOn);
    unsigned char status = kNotPicked;
    ssize_t got;
    do got = read(fromCapture, &status, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1) _exit(status);
    // The other part ended without a word: its own status tells.
    int how = 0;
    while (waitpid(capture, &how, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(how)) _exit(WEXITSTATUS(how));
    _exit(WIFSIGNALED(how) ? 128 + WTERMSIG(how) : kNotPicked);
}

// The capturing part lets the caller go: it leaves the caller's terminal and streams, which a
// shell's $(...) would otherwise wait on, and hands over the status.
void ReleaseCaller(int status) {
    if (callerPipe < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    prctl(PR_SET_PDEATHSIG, 0);
    setsid();
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
        if (nothing > STDERR_FILENO) close(nothing);
    }
    const unsigned char byte = static_cast<unsigned char>(status);
    while (write(callerPipe, &byte, 1) < 0 && errno == EINTR) {
    }
    close(callerPipe);
    callerPipe = -1;
}

void Print(FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

class ScreenPick : public QObject {
  public:
    ScreenPick(ColorForm form, bool copy)
        : form_(form),
          copy_(copy),
          form2_([this](const CaptureOutcome& o, const std::function<void()>& dismiss) {
              dismiss();
              Ended(o);
          }) {}

    void Start() {
        if (const std::function<void()> prepare = SessionCapturePreparation()) prepare();
        QPointer<ScreenPick> self(this);
        source_([self](CaptureResult result) {
            if (self) self->Answered(std::move(result));
        });
    }

  private:
    void Answered(CaptureResult result) {
        // Unlike "Захват", the snapshot stays off the clipboard: a script asked for a colour.
        if (auto* snapshot = std::get_if<Snapshot>(&result))
            return form2_.ShowSnapshot(std::move(*snapshot));
        if (const auto* color = std::get_if<ColorValue>(&result)) return Ended(*color);
        Ended(std::get<NoCapture>(result));
    }

    void Ended(const CaptureOutcome& outcome) {
        if (ended_) return;
        ended_ = true;
        const auto* color = std::get_if<ColorValue>(&outcome);
        if (!color) {
            const QString& why = std::get<NoCapture>(outcome).why;
            if (!why.isEmpty()) Print(stderr, why.toStdString());
            return QCoreApplication::exit(kNotPicked);
        }
        const std::string text = ColorText(*color, form_);
        Print(stdout, text);
        if (!copy_) return QCoreApplication::exit(kPicked);
        if (!SystemClipboard().PutText(QString::fromStdString(text))) {
            Print(stderr, "Пигмик: буфер обмена не принял цвет.");
            return QCoreApplication::exit(kPicked);
        }
        ReleaseCaller(kPicked);
        ServeClipboard();
    }

    // Until another program owns the clipboard; then nobody needs this one any more.
    void ServeClipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::changed, this, [clipboard](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
                QCoreApplication::exit(kPicked);
        });
    }

    ColorForm form_;
    bool copy_;
    bool ended_ = false;
    Form2 form2_;
    CaptureSource source_ = SessionCaptureSource();
};

}  // namespace

void SplitForClipboard() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t caller = getpid();
    const pid_t capture = fork();
    if (capture < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (capture > 0) {
        close(ends[1]);
        WaitForThePick(ends[0], capture);
    }
    close(ends[0]);
    callerPipe = ends[1];
    // A caller that goes before the pick takes the pick with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != caller) _exit(kNotPicked);
}

int PickFromScreen(const CommandLine& line) {
    ScreenPick pick(line.form, line.copy);
    QTimer::singleShot(0, &pick, &ScreenPick::Start);
    const int status = QCoreApplication::exec();
    ReleaseCaller(status);
    return status;
}
