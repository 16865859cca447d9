#include "ScreenCapture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "Clipboard.h"
#include "Form1.h"
#include "Form2.h"
#include "ImageHandOver.h"
#include "StepAside.h"

ScreenCapture::ScreenCapture(Form1& form1) : form1_(form1) {
    connect(form1_.Command4, &QPushButton::clicked, this, &ScreenCapture::Command4_Click);
    connect(form1_.Timer1, &QTimer::timeout, this, &ScreenCapture::Timer1_Timer);
    TellUser = [this](const QString& why) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Пигмик"), why,
                                    QMessageBox::Ok, &form1_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
}

void ScreenCapture::Command4_Click() {
    StepAside(form1_);
    form1_.Timer1->start();
    // Once the window system has been told to take the main window away.
    if (prepare_) QTimer::singleShot(0, this, prepare_);
}

void ScreenCapture::Timer1_Timer() {
    // One tick per capture. By now the window system has long taken the main window off the
    // screen and the windows below it have repainted, so it is not in the snapshot.
    form1_.Timer1->stop();
    if (waiting_) return;  // the answer to the last capture is still to come
    waiting_ = true;
    QPointer<ScreenCapture> self(this);
    source_([self](CaptureResult result) {
        if (self) self->Answered(std::move(result));
    });
}

void ScreenCapture::Answered(CaptureResult result) {
    waiting_ = false;
    if (auto* snapshot = std::get_if<Snapshot>(&result)) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            PutImage(*clipboard, snapshot->image);
        }
        form1_.CaptureWindow().ShowSnapshot(std::move(*snapshot));
        return;
    }
    // A colour the compositor picked goes the way of a press on the snapshot.
    if (const auto* color = std::get_if<ColorValue>(&result)) return Ended(*color, {});
    Ended(std::get<NoCapture>(result), {});
}

void ScreenCapture::Ended(const CaptureOutcome& outcome, const std::function<void()>& dismiss) {
    const auto* color = std::get_if<ColorValue>(&outcome);
    if (color) form1_.TakeColor(*color);
    // Back to the main window where it was, never a blank screen: the capture windows go once
    // it is back, and a reason is told over it then.
    const QString why = color ? QString() : std::get<NoCapture>(outcome).why;
    QPointer<ScreenCapture> self(this);
    ComeBack(form1_, why.isEmpty(), [self, dismiss, why] {
        if (dismiss) dismiss();
        if (self && !why.isEmpty() && self->TellUser) self->TellUser(why);
    });
}
