#pragma once

#include <QString>
#include <functional>

#include "app/gui/message_presenter.h"

namespace norvane {

// The error report's text: the message, with a full stop appended when its last character
// sorts after the full stop ("Disk full" gets one, "... (-1)" and "... end." do not).
QString ErrorReportText(const QString& message);

// Runs one handler body. Whatever it throws is shown by the error report and goes no
// further, so no exception reaches Qt's event loop and the window stays usable.
void RunGuarded(MessagePresenter& presenter, const std::function<void()>& body) noexcept;

// The message of the exception being handled, in the window's language (Norvane's own errors
// by their code); call it only inside a catch block.
QString CurrentExceptionMessage();

}  // namespace norvane
