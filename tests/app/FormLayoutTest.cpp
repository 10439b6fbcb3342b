// The captions of every window in Japanese, English and Chinese, with the fonts the set-up
// installs: each text fits inside its control and the part of the control it takes stays inside
// the parent and clear of the controls beside it, and every item of a drop-down list and entry of
// a list box fits the box. The windows are made and translated as start-up and the first
// activations do it, then walked control by control.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "panels/brush/BrushWindowHost.h"
#include "tests/app/BrushWindowsCleanUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/Mainmenutranslate.h"
#include "app/ParameterDialogs.h"
#include "app/ProjectDialogs.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/childwin.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "objects/ObjectWin.h"
#include "panels/brush/ColorManagementWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "forms/ExtCtrls.h"
#include "project/NewWin.h"
#include "project/ProjectWin.h"
#include "tests/app/MainFormFixture.h"

namespace {

// The text as the control draws it: "&" marks an accelerator, "&&" is one ampersand.
QString Drawn(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return out;
}

// The width of the text's widest line in the font.
int TextWidth(const QFont& font, const QString& text) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& line : Drawn(text).split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}
int TextWidth(const QWidget& widget, const QString& text) { return TextWidth(widget.font(), text); }

// A caption shown by a control: the text, the room it has inside the control, and the part of
// the control (in the parent's coordinates) the text takes.
struct Caption {
  QString text;
  int needed = 0;
  int room = 0;
  QRect extent;
};

// What a widget shows as its caption, by kind; false for a widget without one.
bool CaptionOf(const QWidget& w, Caption& c) {
  const QStyle* style = w.style();
  const QRect box = w.geometry();
  const auto textBeside = [&](QStyle::SubElement contents, const QAbstractButton& b) {
    QStyleOptionButton option;
    option.initFrom(&b);
    option.text = b.text();
    option.rect = b.rect();
    const int textLeft = style->subElementRect(contents, &option, &b).left();
    c = {b.text(), TextWidth(w, b.text()), box.width() - textLeft, {}};
    c.extent = QRect(box.left(), box.top(), std::min(box.width(), textLeft + c.needed), box.height());
  };
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    if (label->text().isEmpty()) return false;
    c = {label->text(), TextWidth(w, label->text()), label->contentsRect().width(), {}};
    c.extent = QRect(box.topLeft(), QSize(std::min(box.width(), c.needed), box.height()));
    return true;
  }
  if (auto* check = qobject_cast<const QCheckBox*>(&w)) {
    if (check->text().isEmpty()) return false;
    textBeside(QStyle::SE_CheckBoxContents, *check);
    return true;
  }
  if (auto* radio = qobject_cast<const QRadioButton*>(&w)) {
    if (radio->text().isEmpty()) return false;
    textBeside(QStyle::SE_RadioButtonContents, *radio);
    return true;
  }
  if (auto* button = qobject_cast<const QPushButton*>(&w)) {
    if (button->text().isEmpty()) return false;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = button->rect();
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    c = {button->text(), TextWidth(w, button->text()) + icon,
         style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width(), box};
    return true;
  }
  if (auto* tool = qobject_cast<const QToolButton*>(&w)) {
    if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return false;
    // The label is drawn inside the button's frame, a picture beside the text.
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
    const int icon = tool->icon().isNull() ? 0 : tool->iconSize().width() + 4;
    c = {tool->text(), TextWidth(w, tool->text()) + icon, box.width() - 2 * frame, box};
    return true;
  }
  if (auto* group = qobject_cast<const QGroupBox*>(&w)) {
    if (group->title().isEmpty()) return false;
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.rect = group->rect();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    option.lineWidth = 1;
    const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    // The frame's top edge holds the title; what the box frames below it is its neighbours' place.
    c = {group->title(), TextWidth(w, group->title()), box.width() - 1 - label.left(), {}};
    c.extent = QRect(box.left() + label.left(), box.top() + label.top(), std::min(c.needed, c.room), label.height());
    return true;
  }
  if (auto* combo = qobject_cast<const QComboBox*>(&w)) {
    if (combo->isEditable() || combo->count() == 0) return false;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = false;
    option.frame = true;
    // The item is drawn one pixel in from each side of the edit field.
    const int room = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width() - 2;
    c = {"", 0, room, box};
    for (int i = 0; i < combo->count(); ++i) {
      if (const int needed = TextWidth(w, combo->itemText(i)); needed > c.needed) c = {combo->itemText(i), needed, room, box};
    }
    return true;
  }
  if (auto* list = qobject_cast<const QTreeWidget*>(&w)) {
    // The column headers, each within its column with the header's margins; the tightest counts.
    const QHeaderView* header = list->header();
    const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    bool any = false;
    for (int i = 0; i < list->columnCount(); ++i) {
      const QString text = list->headerItem()->text(i);
      const int needed = TextWidth(header->font(), text) + margins;
      const int room = header->sectionSize(i);
      if (!any || needed - room > c.needed - c.room) c = {text, needed, room, box};
      any = true;
    }
    return any;
  }
  if (auto* list = qobject_cast<const QListWidget*>(&w)) {
    // The widest entry within the visible width of the box, less the margins an entry is drawn in.
    if (list->count() == 0) return false;
    const int margins = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // A list taller than the box shows its vertical scroll bar beside the entries.
    const int inside = list->height() - 2 * list->frameWidth();
    const bool scrolls = list->sizeHintForRow(0) * list->count() > inside;
    const int bar = scrolls ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    const int room = list->width() - 2 * list->frameWidth() - bar - margins;
    c = {"", 0, room, box};
    for (int i = 0; i < list->count(); ++i) {
      if (const int needed = TextWidth(w, list->item(i)->text()); needed > c.needed) c = {list->item(i)->text(), needed, room, box};
    }
    return true;
  }
  if (auto* tabs = qobject_cast<const QTabWidget*>(&w)) {
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    c = {texts.join(" | "), tabs->tabBar()->sizeHint().width(), box.width(), box};
    return true;
  }
  return false;
}

class FormLayout : public MainFormFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    reru::SetLanguage(GetParam());
    ResetCaptionTranslation();
    reru::GetMangaTool().SetRuler();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallParameterDialogs();
    InstallProjectDialogs();
    InstallCaptionTranslation();
    InstallFormCreators();
    for (int i = 0; i < App()->ComponentCount(); ++i) before_.insert(App()->Components(i));
    CreateRegisteredForms(*App());
    // The main window's first activation translates the menus and the dialogs; each tool window
    // translates itself at its first activation.
    if (reru::GetLanguage() != 0) ShellHooks().frame->TranslateForms();
    for (TForm* window : {static_cast<TForm*>(FormColor), static_cast<TForm*>(FormPalette),
                          static_cast<TForm*>(FormToolbar), static_cast<TForm*>(FormNavi),
                          static_cast<TForm*>(FormControl), static_cast<TForm*>(FormBrush),
                          static_cast<TForm*>(FormBrushControl), static_cast<TForm*>(FormLayer),
                          static_cast<TForm*>(FormProject), static_cast<TForm*>(FormObject)}) {
      ASSERT_NE(window, nullptr);
      if (window->OnActivate) window->OnActivate(window);
    }
    // A document window, for the transform and mesh bars along its lower edge.
    form_->FReady = true;
    ASSERT_NE(form_->NewDocumentWindow(L"Untitled"), nullptr);
    for (int i = 0; i < App()->ComponentCount(); ++i) {
      if (auto* form = dynamic_cast<TForm*>(App()->Components(i))) forms_.push_back(form);
    }
  }
  void TearDown() override {
    for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormControl, FormToolbar, FormNavi,
                                                     FormResource, FormNew, FormLast, AboutBox, AboutBox3}) {
      if (form != nullptr) TObject::Free(form);
    }
    FreeBrushWindows();
    // Every other window that start-up made here, latest first.
    for (int i = App()->ComponentCount() - 1; i >= 0; --i) {
      if (i >= App()->ComponentCount()) continue;
      TComponent* c = App()->Components(i);
      if (!before_.contains(c) && dynamic_cast<TForm*>(c) != nullptr) TObject::Free(c);
    }
    ClearFormCreators();
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    ResetCaptionTranslation();
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
    reru::SetLanguage(0);
  }
  std::vector<TForm*> forms_;
  std::set<TComponent*> before_;
};

// The controls of a window by their windows, with their names for the messages.
void CollectControls(TComponent& owner, std::map<QWidget*, TControl*>& controls) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    TComponent* c = owner.Components(i);
    if (auto* control = dynamic_cast<TControl*>(c); control != nullptr && control->Widget() != nullptr) {
      controls[control->Widget()] = control;
    }
    CollectControls(*c, controls);
  }
}

// The area a parent gives its children: a page of a page control is the page control's inside
// below its tabs (laid out only once it is shown), any other window its own rectangle.
QRect Area(const QWidget& parent) {
  auto* stack = qobject_cast<const QStackedWidget*>(parent.parentWidget());
  auto* tabs = stack != nullptr ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
  if (tabs == nullptr) return parent.rect();
  const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
  return QRect(0, 0, tabs->width() - 2 * frame, tabs->height() - tabs->tabBar()->sizeHint().height() - 2 * frame);
}

// The inside of a group box's frame, below its title.
QRect Framed(const QWidget& group) {
  return group.geometry().adjusted(1, QFontMetrics(group.font()).height(), -1, -1);
}

// The title a dialog shows in the desktop's title bar: the desktop's face is its own, so the text
// is measured in the application's face in bold, as title bars draw it, beside the window's icon
// and three buttons, each as wide as a title bar is high. Tool windows keep their narrow designs.
bool TitleOf(const TForm& form, Caption& c) {
  const QMainWindow* window = form.Window();
  const TFormBorderStyle border = form.BorderStyle();
  if (window == nullptr || form.FormStyle() == fsMDIForm || form.FormStyle() == fsMDIChild) return false;
  if (border != bsDialog && border != bsSingle && border != bsSizeable) return false;
  if (form.Caption().empty()) return false;
  QFont face = QApplication::font("QTitleBar");
  face.setBold(true);
  const QString title = QString::fromStdWString(form.Caption());
  const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  c = {title, QFontMetrics(face).horizontalAdvance(title) + 4 * button + 16, window->width(), {}};
  return true;
}

TEST_P(FormLayout, EveryCaptionFitsItsControlAndRunsIntoNoNeighbour) {
  // Design pixels are the screen's at 96 dpi; the forms layer scales both alike.
  ASSERT_EQ(form_->Widget()->logicalDpiX(), 96);
  int captions = 0;
  int titles = 0;
  for (TForm* form : forms_) {
    std::map<QWidget*, TControl*> controls;
    CollectControls(*form, controls);
    // The window lays its inside out as it would when shown.
    if (form->Window() != nullptr && form->Window()->layout() != nullptr) form->Window()->layout()->activate();
    for (const auto& [widget, control] : controls) control->AlignControls();
    form->AlignControls();
    if (form->OnResize) form->OnResize(form);
    // After their two own items the profile lists offer the descriptions of the profile files the
    // machine has installed: the files' words, not the program's, which the drop-down widens to
    // and the closed box never shows (it goes back to its first item after each choice).
    if (form == FormColorManagement) {
      for (TComboBox* list : {FormColorManagement->ComboBoxRGB, FormColorManagement->ComboBoxCMYK}) {
        auto* box = qobject_cast<QComboBox*>(list->Widget());
        ASSERT_NE(box, nullptr);
        while (box->count() > 2) box->removeItem(2);
      }
    }
    if (Caption title; form != form_ && TitleOf(*form, title)) {
      ++titles;
      EXPECT_LE(title.needed, title.room) << QString::fromStdWString(form->Name).toStdString() << " title \""
                                          << title.text.toStdString() << "\" needs " << title.needed
                                          << " pixels, the window is " << title.room << " wide";
    }
    const auto name = [&](const QWidget* w) {
      for (const auto& [widget, control] : controls) {
        if (widget == w) return control->Name;
        // A radio group's buttons are its own.
        if (widget == w->parentWidget() && qobject_cast<const QRadioButton*>(w) != nullptr) return control->Name + L" item";
      }
      return std::wstring(L"?");
    };
    // Hidden controls too: another tool, layer or page shows them.
    std::vector<QWidget*> walked;
    for (const auto& [widget, control] : controls) {
      if (widget->window() != form->Widget()->window() && widget != form->Widget()) continue;
      walked.push_back(widget);
      for (QRadioButton* item : widget->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (controls.count(item) == 0) walked.push_back(item);
      }
    }
    for (QWidget* widget : walked) {
      Caption caption;
      if (!CaptionOf(*widget, caption)) continue;
      ++captions;
      const std::string where = QString::fromStdWString(form->Name + L"." + name(widget)).toStdString() + " \"" +
                                caption.text.toStdString() + "\"";
      EXPECT_LE(caption.needed, caption.room) << where << " needs " << caption.needed << " pixels, has " << caption.room;
      QWidget* parent = widget->parentWidget();
      if (parent == nullptr || widget->isWindow()) continue;
      const QRect area = Area(*parent);
      EXPECT_TRUE(area.contains(caption.extent))
          << where << " runs out of its parent " << QString::fromStdWString(name(parent)).toStdString() << ": "
          << caption.extent.left() << ".." << caption.extent.right() << " of 0.." << area.right() << ", rows "
          << caption.extent.top() << ".." << caption.extent.bottom() << " of 0.." << area.bottom();
      for (QObject* child : parent->children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other == nullptr || other == widget || other->isHidden() || other->isWindow()) continue;
        const bool control = controls.count(other) > 0 || qobject_cast<QRadioButton*>(other) != nullptr;
        if (!control || !other->geometry().intersects(caption.extent)) continue;
        // A group box drawn around controls that are not its children frames them.
        if (qobject_cast<QGroupBox*>(other) != nullptr && Framed(*other).contains(caption.extent)) continue;
        ADD_FAILURE() << where << " (" << caption.extent.left() << ".." << caption.extent.right() << ") runs into "
                      << QString::fromStdWString(name(other)).toStdString() << " (" << other->x() << ".."
                      << other->geometry().right() << ")";
      }
    }
  }
  EXPECT_GT(captions, 800);
  EXPECT_GT(titles, 40);
}

INSTANTIATE_TEST_SUITE_P(Languages, FormLayout, ::testing::Values(0, 1, 2));

}  // namespace
