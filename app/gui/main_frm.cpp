#include "app/gui/main_frm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <cerrno>

#include "app/commands/charset.h"
#include "app/commands/errors.h"
#include "app/gui/app_identity.h"
#include "app/gui/error_report.h"
#include "app/gui/file_list.h"
#include "app/gui/folder_tree.h"
#include "app/gui/form1.h"
#include "app/gui/frame_widgets.h"
#include "app/gui/labels.h"
#include "app/gui/look.h"
#include "app/gui/picture_button.h"
#include "app/gui/row_height_delegate.h"
#include "app/gui/skin.h"
#include "app/gui/strength_bar.h"
#include "app/gui/text_boxes.h"
#include "app/gui/widget_setup.h"
#include "crypto/cipher_list.h"

namespace norvane {

namespace {
constexpr int kListRowHeight = 16;
}

TMainFrm::TMainFrm(MessagePresenter& presenter)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      presenter_(presenter),
      components_(CreateCipherComponents()),
      runner_(this) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QString::fromUtf8(kMainCaption));
  setAccessibleName(QString::fromUtf8(kApplicationTitle));
  setFixedSize(kSkinSize);
  setFont(look::WindowFont());
  setMask(OutlineOfPicture(RenderSkin(kSkinSize, 1.0)));
  // Everything outside the outline stays unpainted, so the corners are see-through even
  // where the window system does not cut the window's picture.
  setAttribute(Qt::WA_TranslucentBackground);
  move(screen()->availableGeometry().center() - rect().center());

  BuildFrame();
  BuildTextPage();
  BuildFilePage();
  Image1->raise();
  Image2->raise();
  SetTabOrder();
  AcceptFileDrops();
  StringsM1->setFocus();

  RunGuarded(presenter_, [this] { FormCreate(); });
}

TMainFrm::~TMainFrm() = default;

void TMainFrm::SetAboutWindow(TForm1* form) {
  form1_ = form;
}

std::function<void()> TMainFrm::Guarded(Handler handler) {
  return [this, handler] {
    RunGuarded(presenter_, [this, handler] {
      try {
        (this->*handler)();
      } catch (const ListIndexError& error) {
        // No item selected: the user typed a name the list does not have.
        if (error.Index() != AlgorithmList::kNone) throw;
        presenter_.ShowError(UnknownAlgorithmText());
      }
    });
  };
}

QString TMainFrm::UnknownAlgorithmText() const {
  QStringList names;
  for (const AlgorithmItem& item : algorithms_.Items()) names << QString::fromStdString(item.text);
  return tr("No algorithm is called \"%1\". Choose one of: %2.")
      .arg(AlgorithmBox->currentText(), names.join(QStringLiteral(", ")));
}

void TMainFrm::OnClicks(std::initializer_list<std::pair<QAbstractButton*, Handler>> handlers) {
  for (const auto& [button, handler] : handlers) {
    connect(button, &QAbstractButton::clicked, this, Guarded(handler));
  }
}

void TMainFrm::BuildFrame() {
  abcFrame1 = Placed(new TitleStrip(this), "abcFrame1", tr("Title bar"), QRect(0, 0, 500, 25));

  // The caption and the panel of window buttons sit on the strip, so that a press on them
  // that no button takes drags the window too. The strip starts at the window's origin, so
  // their places are the same in either parent.
  RxLabel3 = new ShadowLabel(QString::fromUtf8(kMainCaption), look::kBlue, look::kAqua, abcFrame1);
  RxLabel3->setObjectName(QStringLiteral("RxLabel3"));
  RxLabel3->setFont(look::WindowFont(15, true));
  RxLabel3->Place(QRect(40, 3, 96, 18));

  FlatPanel1 =
      Placed(new QWidget(abcFrame1), "FlatPanel1", tr("Window buttons"), QRect(368, 4, 89, 17));
  abcShapeButton3 = PlacedButton(new PictureButton(Picture::About, FlatPanel1), "abcShapeButton3",
                                 tr("About"), QRect(0, 0, 21, 21));
  abcShapeButton2 = PlacedButton(new PictureButton(Picture::Minimise, FlatPanel1),
                                 "abcShapeButton2", tr("Minimise"), QRect(32, 2, 23, 31));
  abcShapeButton1 = PlacedButton(new PictureButton(Picture::Close, FlatPanel1), "abcShapeButton1",
                                 tr("Close"), QRect(67, -3, 23, 25));
  abcShapeButton4 = PlacedButton(new PictureButton(Picture::TextPage, this), "abcShapeButton4",
                                 tr("Text page"), QRect(24, 32, 50, 35));
  abcShapeButton5 = PlacedButton(new PictureButton(Picture::FilePage, this), "abcShapeButton5",
                                 tr("File page"), QRect(80, 32, 50, 35));
  GiveShortcuts(abcShapeButton3, {QKeySequence(Qt::Key_F1)});
  GiveShortcuts(abcShapeButton2, {QKeySequence(Qt::CTRL | Qt::Key_M)});
  GiveShortcuts(abcShapeButton1,
                {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::ALT | Qt::Key_F4)});
  GiveShortcuts(abcShapeButton4, {QKeySequence(Qt::CTRL | Qt::Key_1)});
  GiveShortcuts(abcShapeButton5, {QKeySequence(Qt::CTRL | Qt::Key_2)});
  // The page buttons say which page is shown: the shown one is checked, and pressing it
  // again keeps it so (ShowPage checks it). No exclusive button group: Tab would skip the
  // unchecked one, as it does with radio buttons.
  for (PictureButton* button : {abcShapeButton4, abcShapeButton5}) button->setCheckable(true);
  abcShapeButton4->setChecked(true);
  OnClicks({{abcShapeButton1, &TMainFrm::abcShapeButton1Click},
            {abcShapeButton2, &TMainFrm::abcShapeButton2Click},
            {abcShapeButton3, &TMainFrm::abcShapeButton3Click},
            {abcShapeButton4, &TMainFrm::abcShapeButton4Click},
            {abcShapeButton5, &TMainFrm::abcShapeButton5Click}});

  Image1 = Placed(new PictureView(Picture::PageMarker, this), "Image1", tr("Text page shown"),
                  QRect(42, 64, 17, 17));
  Image2 = Placed(new PictureView(Picture::PageMarker, this), "Image2", tr("File page shown"),
                  QRect(98, 64, 17, 17));
  Image2->hide();

  AlgorithmL = new ShadowLabel(tr("Algorithm"), Qt::black, look::kLabelShadow, this);
  AlgorithmL->setObjectName(QStringLiteral("AlgorithmL"));
  AlgorithmL->Place(QRect(184, 32, 55, 16));

  AlgorithmBox =
      Placed(new QComboBox(this), "AlgorithmBox", tr("Algorithm"), QRect(184, 48, 97, 24));
  AlgorithmBox->setEditable(true);
  AlgorithmBox->setInsertPolicy(QComboBox::NoInsert);
  // What the field shows is what was typed: no completion pretends that an item was chosen.
  AlgorithmBox->setCompleter(nullptr);
  AlgorithmBox->lineEdit()->setAccessibleName(tr("Algorithm"));
  AlgorithmBox->view()->setItemDelegate(new RowHeightDelegate(kListRowHeight, AlgorithmBox));
  QPalette boxColors = AlgorithmBox->palette();
  boxColors.setColor(QPalette::Base, look::kGround);
  boxColors.setColor(QPalette::Text, look::kNavy);
  AlgorithmBox->setPalette(boxColors);
  // Choosing an item selects it; typing into the field selects none.
  const auto select = [this](int index) {
    RunGuarded(presenter_, [this, index] { algorithms_.Select(index); });
  };
  connect(AlgorithmBox, &QComboBox::currentIndexChanged, this, select);
  connect(AlgorithmBox, &QComboBox::activated, this, select);
  // A name typed in full selects its item, in any letter case; anything else selects none.
  connect(AlgorithmBox->lineEdit(), &QLineEdit::textEdited, this,
          [this, select](const QString& typed) {
            select(algorithms_.IndexOfText(typed.toStdString()));
          });

  PasswordL = new ShadowLabel(tr("Password"), Qt::black, look::kLabelShadow, this);
  PasswordL->setObjectName(QStringLiteral("PasswordL"));
  PasswordL->Place(QRect(296, 32, 57, 16));

  PasswordBox = Placed(new PassphraseBox(static_cast<int>(kMaxPassphraseChars), this),
                       "PasswordBox", tr("Password"), QRect(296, 48, 185, 22));
  QPalette passColors = PasswordBox->palette();
  passColors.setColor(QPalette::Text, look::kNavy);
  PasswordBox->setPalette(passColors);
  UseFocusGround(PasswordBox, look::kFocusGround, look::kGround);
  // Screen readers announce each box with the caption above it.
  AlgorithmL->setBuddy(AlgorithmBox);
  PasswordL->setBuddy(PasswordBox);
  // In the gap between the box and the pages, so no control moves.
  PasswordStrength = Placed(new StrengthBar(this), "PasswordStrength", tr("Passphrase strength"),
                            QRect(296, 72, 185, 3));
  connect(PasswordBox, &QLineEdit::textChanged, PasswordStrength, &StrengthBar::ShowStrengthOf);
  // The bar takes no focus: the box says the same words while it has it.
  connect(PasswordStrength, &StrengthBar::WordsChanged, PasswordBox, &PassphraseBox::SetStatus);
  PasswordBox->OfferGenerator(Guarded(&TMainFrm::GeneratePassphraseClick));

  FlatPanel2 = Placed(new FlatPanel(look::kGround, look::kDarkEdge, this), "FlatPanel2",
                      tr("Text page"), QRect(0, 80, 505, 300));
  FlatPanel3 = Placed(new FlatPanel(look::kGround, look::kDarkEdge, this), "FlatPanel3",
                      tr("File page"), QRect(0, 80, 505, 305));
  FlatPanel3->hide();
}

// One ring for both pages: the text page's controls, the two shared boxes, the text page's
// picture buttons, the page and window buttons, then the file page's controls, the folder
// tree before the file list below it. Tab skips the
// hidden page, so each page gets its controls and the shared boxes in the layout's order,
// followed by the picture buttons it shows.
void TMainFrm::SetTabOrder() {
  const std::vector<QWidget*> order = {StringsM1,
                                       StringsM2,
                                       EncryptStrBtn,
                                       DecryptStrBtn,
                                       AlgorithmBox,
                                       PasswordBox,
                                       FlatSpeedButton3,
                                       FlatSpeedButton1,
                                       FlatSpeedButton2,
                                       FlatSpeedButton4,
                                       abcShapeButton4,
                                       abcShapeButton5,
                                       abcShapeButton3,
                                       abcShapeButton2,
                                       abcShapeButton1,
                                       dir,
                                       fil,
                                       InFileBox,
                                       OutFileBox,
                                       EncryptBtn,
                                       DecryptBtn};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TMainFrm::FormCreate() {
  for (const auto& component : components_) {
    algorithms_.Add(component->Algorithm(), component.get());
    AlgorithmBox->addItem(QString::fromStdString(component->Algorithm()));
  }
  algorithms_.Select(0);
  AlgorithmBox->setCurrentIndex(0);
  fil->PointAt(QDir::rootPath());
}

void TMainFrm::abcShapeButton1Click() {
  close();
}

void TMainFrm::abcShapeButton2Click() {
  showMinimized();
}

void TMainFrm::abcShapeButton3Click() {
  if (form1_ != nullptr) form1_->ShowAbout();
}

void TMainFrm::abcShapeButton4Click() {
  ShowPage(false);
}

void TMainFrm::abcShapeButton5Click() {
  ShowPage(true);
}

void TMainFrm::ShowPage(bool filePage) {
  QWidget* leaving = filePage ? FlatPanel2 : FlatPanel3;
  const bool focusLeaves = !leaving->isHidden() && leaving->isAncestorOf(focusWidget());
  abcShapeButton4->setChecked(!filePage);
  abcShapeButton5->setChecked(filePage);
  Image1->setVisible(!filePage);
  Image2->setVisible(filePage);
  FlatPanel2->setVisible(!filePage);
  FlatPanel3->setVisible(filePage);
  // The focus follows to the page's first control rather than drifting to the shared boxes.
  if (focusLeaves) (filePage ? static_cast<QWidget*>(dir) : StringsM1)->setFocus();
}

void TMainFrm::OpenFile(const QString& path) {
  RunGuarded(presenter_, [this, &path] {
    if (!QFileInfo::exists(path)) throw InOutError::FromSystemError(ENOENT);
    ShowFileAt(path);
  });
}

void TMainFrm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without a window manager nobody else hands the new window the keyboard; with one, this
  // asks for what it would grant anyway.
  if (!event->spontaneous()) activateWindow();
}

void TMainFrm::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  if (skin_.isNull() || skin_.devicePixelRatio() != ratio) {
    skin_ = QPixmap::fromImage(RenderSkin(kSkinSize, ratio));
  }
  QPainter painter(this);
  ClipToWindowOutline(painter, *this);
  painter.drawPixmap(0, 0, skin_);
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  // A command on the worker thread uses this window's ciphers; it has to end first.
  if (runner_.Busy()) {
    event->ignore();
    return;
  }
  if (form1_ != nullptr) form1_->hide();
  event->accept();
}

std::optional<QString> TMainFrm::DroppedPath(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().front();
  if (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())) return std::nullopt;
  return url.toLocalFile();
}

void TMainFrm::AcceptFileDrops() {
  setAcceptDrops(true);
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
      dragEnterEvent(static_cast<QDragEnterEvent*>(event));
      return event->isAccepted();
    case QEvent::DragMove:
      dragMoveEvent(static_cast<QDragMoveEvent*>(event));
      return event->isAccepted();
    case QEvent::Drop:
      dropEvent(static_cast<QDropEvent*>(event));
      return event->isAccepted();
    default:
      return QWidget::eventFilter(watched, event);
  }
}

void TMainFrm::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void TMainFrm::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppedPath(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TMainFrm::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = DroppedPath(event->mimeData());
  if (!path) return event->ignore();
  event->acceptProposedAction();
  RunGuarded(presenter_, [this, &path] { ShowFileAt(*path); });
}

}  // namespace norvane
