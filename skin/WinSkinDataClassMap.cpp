// The default class map. The first lines name the platform's class library
// and this program's own libraries; the rest name the controls of other
// vendors' suites, so that a form built with them is painted too. Three
// lines occur twice, as the stored maps of older programs carry them.
#include "skin/WinSkinDataClassMap.h"

#include "platform/rtl/stringlist.h"

namespace {

constexpr const char* kLines[] = {
    // The platform's class library and this program's own libraries.
    "TCategoryButtons=scrollbar", "TBavPanelGroup=scrollbar", "TComboboxex=combobox", "TKySpeedButton=speedbutton",
    "TDBCtrlGrid=scrollbar", "TControlBar=Panel", "TBavMemo=scrollbar", "TDBBavMemo=scrollbar",
    "TKyLookupEdit=combobox", "TKyDBLookupCombo=combobox", "TVxGroup=panel", "TVxButton=button", "TVxBitbtn=bitbtn",
    "TVxMenuButton=menubtn", "TVxButtonEdit=Edit", "TVxDBRadioGroup=Radiogroup", "TVxDBRadioButton=Radiobutton",
    "TVxDateTimeEdit=combobox", "TVxColorEdit=combobox", "TVxDateTimePicker=combobox", "TVxDBDateTimeEdit=combobox",
    "TVxDbColorEdit=combobox", "TVxDBDateTimePicker=combobox", "TDBCheckboxVyn=Checkbox",
    "TDBLookupCombobox=Combobox", "TVxRadioGroup=Radiogroup", "TVxCheckGroup=CheckGroup",
    // An editors suite.
    "TQkComboBox=combobox", "TQkDBComboBox=combobox", "TQkLookupComboBox=combobox", "TQkDBLookupComboBox=combobox",
    "TQkFontSizeComboBox=combobox", "TQkFontNameComboBox=combobox", "TQkColorComboBox=combobox",
    "TQkDBColorComboBox=combobox", "TQkImageComboBox=combobox", "TQkDBImageComboBox=combobox",
    "TQkDateEdit=combobox", "TQkDBDateEdit=combobox", "TQkTimeComboBox=combobox", "TQkCalcEdit=combobox",
    "TQkDBCalcEdit=combobox", "TQkPopupEdit=combobox", "TQkDBPopupEdit=combobox", "TQkCheckComboBox=combobox",
    "TQkDBCheckComboBox=combobox", "TQkMRUEdit=combobox", "TQkExtLookupComboBox=combobox",
    "TQkFontSizeComboBox=combobox", "TQkDBLookupComboBox=combobox",
    "TQkTextEdit=Edit", "TQkDBTextEdit=Edit", "TQkMaskEdit=Edit", "TQkDBMaskEdit=Edit", "TQkCurrencyEdit=Edit",
    "TQkDBCurrencyEdit=Edit", "TQkSpinEdit=Edit", "TQkDBSpinEdit=Edit", "TQkButtonEdit=Edit",
    "TQkDBButtonEdit=Edit", "TQkHyperLinkEdit=Edit", "TQkDBHyperLinkEdit=Edit", "TQkBlobEdit=Edit",
    "TQkDBBlobEdit=Edit",
    "TQkLayoutPanel=Panel", "TQkGroupPanel=Panel", "TQkHeaderPanel=panel", "TQkFooterPanel=panel",
    "TQkListBox=scrollbar", "TQkImageListBox=scrollbar",
    "TQkRadioGroup=radiogroup", "TQkDBRadioGroup=radiogroup", "TQkImageRadioGroup=radiogroup",
    "TQkGroupBox=groupbox", "TQkCheckGroup=CheckGroup",
    // A suite of panels, lists and plain editors.
    "TZvComboBox=combobox", "TZvDBComboBox=combobox", "TZvDateTimeCombo=combobox", "TZvDBDateTimeCombo=combobox",
    "TZvColorCombo=combobox", "TZvFontCombo=combobox",
    "TZvEdit=Edit", "TZvDBEdit=Edit", "TZvMaskEdit=Edit", "TZvDBMaskEdit=Edit", "TZvNumericEdit=Edit",
    "TZvDBNumericEdit=Edit", "TZvSpinEdit=Edit", "TZvDBSpinEdit=Edit", "TZvButtonEdit=Edit",
    "TZvFileNameEdit=Edit", "TZvDirectoryEdit=Edit",
    "TZvPanel=Panel", "TZvCaptionPanel=Panel", "TZvGradientPanel=Panel", "TZvSplitPanel=Panel",
    "TZvImagePanel=Panel", "TZvToolPanel=panel", "TZvDockPanel=panel", "TZvSizePanel=panel", "TZvDBPanel=panel",
    "TZvListBox=scrollbar", "TZvDBListBox=scrollbar", "TZvCheckListBox=scrollbar",
    "TZvRadioGroup=radiogroup", "TZvDBRadioGroup=radiogroup",
    "TZvSpeedButton=speedbutton", "TZvToolButton=speedbutton",
    "TZvGroupBox=groupbox", "TZvCheckBox=Checkbox", "TZvDBCheckBox=Checkbox", "TDBCheckboxVyn=Checkbox",
    "TZvCheckGroup=CheckGroup", "TZvRadioButton=Radiobutton",
    // A button library; its plain button can be a drop-down button.
    "TUqButton=bitbtn", "TUqBitBtn=bitbtn", "TUqPngSpeedButton=pngspeedbutton", "TUqPngBitBtn=pngbitbtn",
};

}  // namespace

void AddDefaultSkin3rd(TStrings* lines) {
    for (const char* line : kLines) lines->Add(line);
}
