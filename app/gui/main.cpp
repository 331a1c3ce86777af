#include <QApplication>
#include <QLocale>

#include "app/gui/application_setup.h"
#include "app/gui/form1.h"
#include "app/gui/main_frm.h"
#include "app/gui/message_presenter.h"
#include "crypto/secret_bytes.h"
#include "app/gui/window_language.h"

int main(int argc, char* argv[]) {
  norvane::KeepProcessOutOfCoreDumps();  // a crash leaves no core with a passphrase in it
  QApplication application(argc, argv);
  norvane::SetUpApplication(application);
  const norvane::WindowLanguage language{QLocale()};

  norvane::MessageBoxPresenter presenter;
  norvane::TMainFrm mainFrm(presenter);
  norvane::TForm1 form1(&mainFrm);
  mainFrm.SetAboutWindow(&form1);
  if (const auto file = norvane::FileToOpen(QApplication::arguments())) mainFrm.OpenFile(*file);

  mainFrm.show();
  return application.exec();
}
