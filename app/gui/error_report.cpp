#include "app/gui/error_report.h"

#include "app/gui/command_texts.h"

#include <QCoreApplication>
#include <exception>

namespace norvane {

QString ErrorReportText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

QString CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Exception& error) {
    return TranslatedError(error);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QCoreApplication::translate("norvane::ErrorReport", "Unexpected error");
  }
}

void RunGuarded(MessagePresenter& presenter, const std::function<void()>& body) noexcept {
  try {
    body();
  } catch (...) {
    try {
      presenter.ShowError(ErrorReportText(CurrentExceptionMessage()));
    } catch (...) {
      // Showing the report failed as well (out of memory, most likely); there is nobody
      // left to tell, and the event loop must not see the exception.
    }
  }
}

}  // namespace norvane
