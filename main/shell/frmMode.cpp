/*
 * Builds the start window in code, converting each position from twips to pixels, and runs the
 * start-up at once: it reads the configuration, restores the chosen document kind and loads the
 * particles. ｽﾀｰﾄ saves the chosen kind and opens one document window, which deletes itself when
 * closed. That window's unloaded signal shows this window again, and this window hides meanwhile.
 * 閉じる and Esc call endProgram directly. Closing the window first asks each open document window to
 * close; only then are the engine's particles and hit buffer released and the program ended.
 */
#include "main/shell/frmMode.h"

#include "common/mdlApi.h"
#include "main/config/config.h"
#include "main/config/mainServices.h"
#include "main/engine/mdlHit.h"
#include "main/textwin/frmRichMode.h"
#include "main/wordwin/frmWordMode.h"
#include "platform/host/prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Form_Load compares the saved gstrDocFlg only with the first text, so any other saved text
// selects the Word choice.
constexpr char16_t kTextDocuments[] = u"表がない";
constexpr char16_t kWordDocuments[] = u"表がある";
// The blank document the Word window opens first, in the install folder.
constexpr char16_t kNewWordDocument[] = u"新規文書.docx";

// Places are given in twips; the screen has 15 of them to a pixel (1440 to the inch at 96 dpi).
int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }
// Each of the four values is converted on its own; for example, a width of 1455 twips becomes
// lround(97.0) = 97 pixels.
QRect rectOf(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

// A push button whose caption wraps inside it, as the About button's two-line caption needs.
class WrappingButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Draws the button frame with its caption removed, then draws the caption word-wrapped in the
    // button's rectangle, inset 4 pixels at the sides and 2 at top and bottom.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
};

// The title picture: the product's name on a quiet gradient, drawn rather than shipped as a file.
QPixmap titlePicture(QSize size)
{
    // Drawn at twice the label's size; the label's scaled contents shrink it to fit.
    QPixmap picture(size * 2);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    gradient.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Font sizes follow the picture's height: the name uses a quarter of it and the subtitle a
    // sixth. The name's box is raised by a fifth of the height, and the subtitle's box starts
    // halfway down.
    font.setPixelSize(picture.height() / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -picture.height() / 5), Qt::AlignCenter, u"テルマ"_s);
    font.setPixelSize(picture.height() / 6);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, picture.height() / 2, 0, 0), Qt::AlignCenter, u"Terma-QV5"_s);
    return picture;
}

}  // namespace

frmMode::frmMode(MainServices &services, const QString &programFolder, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      services_(services)
{
    // By default the event loop quits with code 0; because endProgram is a public member, another
    // function can be assigned after construction.
    endProgram = [] { QCoreApplication::exit(0); };
    setWindowTitle(u"テルマＱＶ５"_s);
    setFixedSize(px(5085), px(2205));

    Image1 = new QLabel(this);
    Image1->setGeometry(rectOf(120, 240, 1455, 1020));
    Image1->setFrameShape(QFrame::Box);
    Image1->setScaledContents(true);
    // The picture is made after setGeometry, so Image1->size() already holds the label's final
    // size.
    Image1->setPixmap(titlePicture(Image1->size()));

    cmdAbout = new WrappingButton(u"About        Terma-QV5"_s, this);
    cmdAbout->setGeometry(rectOf(120, 1320, 1455, 735));
    cmdAbout->setAutoDefault(false);

    Frame1 = new QGroupBox(u" 処理ﾓｰﾄﾞ "_s, this);
    Frame1->setGeometry(rectOf(1800, 120, 3135, 1335));
    Option1[0] = new QRadioButton(u"表がない(txt/rtf)"_s, Frame1);
    Option1[0]->setGeometry(rectOf(480, 400, 2000, 255));
    Option1[1] = new QRadioButton(u"表がある(doc)"_s, Frame1);
    Option1[1]->setGeometry(rectOf(480, 700, 2000, 255));
    Option1[0]->setChecked(true);

    const char16_t *captions[3] = {u"ｽﾀｰﾄ", u"閉じる", u"ﾍﾙﾌﾟ"};
    const int lefts[3] = {1800, 2880, 3960};
    for (int i = 0; i < 3; ++i) {
        cmdJob[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        cmdJob[i]->setGeometry(rectOf(lefts[i], 1560, 975, 495));
        cmdJob[i]->setAutoDefault(false);
        connect(cmdJob[i], &QPushButton::clicked, this, [this, i] { cmdJob_Click(i); });
    }
    cmdJob[0]->setDefault(true);
    connect(cmdAbout, &QPushButton::clicked, this, &frmMode::cmdAbout_Click);

    // Called last, once every control exists, because it checks one of the Option1 buttons.
    Form_Load(programFolder);
}

frmMode::~frmMode()
{
    // The document windows are created without a parent, so they are deleted here. QPointer is
    // null for a window already deleted on close, and deleting null does nothing.
    delete richMode_.data();
    delete wordMode_.data();
}

frmRichMode *frmMode::richMode() const { return richMode_.data(); }

frmWordMode *frmMode::wordMode() const { return wordMode_.data(); }

void frmMode::Form_Load(const QString &programFolder)
{
    MainConfig &config = services_.config;
    config.startUp(programFolder);
    Option1[config.gstrDocFlg() == kTextDocuments ? 0 : 1]->setChecked(true);
    services_.engine.Hit_LoadParticles();
}

void frmMode::cmdJob_Click(int index)
{
    switch (index) {
    case 0:
        if (Option1[1]->isChecked()) {
            services_.config.setDocFlg(QString::fromUtf16(kWordDocuments));
            services_.gstrWordDoc = services_.config.gstrInstDir() + QString::fromUtf16(kNewWordDocument);
            openWordWindow();
        } else {
            services_.config.setDocFlg(QString::fromUtf16(kTextDocuments));
            openTextWindow();
        }
        // The window is hidden, not closed, so the unloaded connection can show it again.
        hide();
        break;
    case 1:
        // Only the start window is open at this moment, so nothing is left unsaved.
        endProgram();
        break;
    case 2:
        Api_OpenUrl(services_.launcher, services_.prompter, services_.config.gstrInstDir() + u"help/qv5_ope02.htm"_s);
        break;
    default: break;
    }
}

void frmMode::openTextWindow()
{
    auto *window = new frmRichMode(services_);
    // With WA_DeleteOnClose the window is freed when it closes; richMode_ then becomes null by
    // itself, so closeEvent and the destructor skip it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    richMode_ = window;
    connect(window, &frmRichMode::unloaded, this, [this] { show(); });
    window->showMaximized();
}

void frmMode::openWordWindow()
{
    auto *window = new frmWordMode(services_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    wordMode_ = window;
    connect(window, &frmWordMode::unloaded, this, [this] { show(); });
    window->showMaximized();
}

void frmMode::cmdAbout_Click() { Api_RunAbout(services_.launcher, services_.prompter, services_.config.gstrInstDir()); }

// Esc is routed to 閉じる instead of the dialog's default reject, which would only hide the window.
void frmMode::reject() { cmdJob_Click(1); }

void frmMode::closeEvent(QCloseEvent *event)
{
    // The document windows go first: they may still ask to save their document, and a refusal keeps
    // the program running.
    if ((richMode_ && !richMode_->close()) || (wordMode_ && !wordMode_->close())) {
        event->ignore();
        return;
    }
    // Reached only when every open document window agreed to close, or none was open.
    services_.engine.gcolParticles.clear();
    services_.engine.unloadHitBuff();
    event->accept();
    endProgram();
}
