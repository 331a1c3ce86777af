#include <QApplication>
#include <QLocale>
#include <QStringList>

#include "app/gui/application_setup.h"
#include "app/gui/form1.h"
#include "app/gui/main_frm.h"
#include "app/gui/message_presenter.h"
#include "app/gui/window_language.h"
#include "crypto/secret_bytes.h"

int main(int argc, char* argv[]) {
  norvane::KeepProcessOutOfCoreDumps();  // a crash leaves no core with a passphrase in it
  const QStringList files = norvane::FileArguments(argc, argv);
  // Qt is shown the program's name alone, so none of its options comes from the command line.
  int qtArgumentCount = 1;
  QApplication application(qtArgumentCount, argv);
  norvane::SetUpApplication(application);
  const norvane::WindowLanguage language{QLocale()};

  norvane::MessageBoxPresenter presenter;
  norvane::TMainFrm mainFrm(presenter);
  norvane::TForm1 form1(&mainFrm);
  mainFrm.SetAboutWindow(&form1);
  if (const auto file = norvane::FileToOpen(files)) mainFrm.OpenFile(*file);

  mainFrm.show();
  return application.exec();
}
