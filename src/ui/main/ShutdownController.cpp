#include "ShutdownController.h"

#include "AuctionDummy.h"
#include "GavelryForm.h"
#include "MessageBoxPrompter.h"
#include "ModalScope.h"
#include "UpdateCycle.h"

#include <QTimer>

namespace {

// How soon to look again whether the modal loops and the pass have ended.
constexpr int kRetryMs = 10;

} // namespace

ShutdownController::ShutdownController(AuctionDummy& app, MessageBoxPrompter& prompter,
                                       QObject* parent)
    : QObject(parent), m_app(app), m_prompter(prompter) {
    connect(&m_app, &AuctionDummy::shutdownRequested, this, &ShutdownController::request);
}

ShutdownController::Start ShutdownController::start() {
    if (!GavelryForm::StartProgram(m_app))
        return Start::Failed;
    if (m_requested) {
        m_app.discardOnUnload();
        m_app.ExitProgram();
        return Start::Ended;
    }
    m_started = true;
    return Start::Running;
}

void ShutdownController::request() {
    if (m_requested)
        return;
    m_requested = true;
    m_prompter.dismissAll();
    m_app.requestExit();
    if (m_started)
        QTimer::singleShot(0, this, &ShutdownController::finishWhenIdle);
}

// The windows own the dialogs whose loops are still on the stack: they may go only once every
// loop has returned.
void ShutdownController::finishWhenIdle() {
    const UpdateCycle* cycle = m_app.updateCycle();
    if (ModalScope::depth() > 0 || (cycle && cycle->busy())) {
        QTimer::singleShot(kRetryMs, this, &ShutdownController::finishWhenIdle);
        return;
    }
    m_app.ExitProgram();
}
