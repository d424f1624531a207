// TSkinData: construction, the stored package, loading a skin and switching
// skinning on and off through the skin manager.
#include "skin/WinSkinData.h"
#include "skin/WinSkinFormDraw.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/classregistry.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/ui/forms.h"
#include "platform/win/msgqueue.h"
#include "platform/win/resources.h"
#include "platform/win/screens.h"
#include "platform/win/userdraw.h"
#include "skin/SkinManage.h"
#include "skin/WinSkinForm.h"
#include "skin/WinSkinDataClassMap.h"

SERVIORA_REGISTER_CLASS(TSkinData);

namespace {

// Turns on every kind from xcMainMenu to xcQmReport in enum order, then leaves out menu items and
// the report kind.
TSkinControlTypes DefaultSkinControls() {
    TSkinControlTypes kinds;
    for (int kind = xcMainMenu; kind <= xcQmReport; ++kind) kinds.Include(static_cast<TSkinControlType>(kind));
    kinds.Exclude(xcMenuItem);
    kinds.Exclude(xcQmReport);
    return kinds;
}

constexpr int kCommandDelay = 250;

// The forms skinned with the data let go of its caption-button elements now
// and take the skin again shortly.
void RefreshFormsOf(TSkinData* skinData) {
    TSkinManage* manager = SkinManager();
    // The manager's commands act on CommandSkinData, so it is set before the refresh is asked for.
    manager->CommandSkinData = skinData;
    manager->RefreshSkinnedForms();
    // The delayed refresh is posted only once the manager has started.
    if (manager->Started) manager->PostCommand(TSkinManage::kRefresh, kCommandDelay);
}

}  // namespace

TSkinData::TSkinData(TComponent* owner)
    : TComponent(owner),
      appIcon_(std::make_unique<TBitmap>()),
      skinControls_(DefaultSkinControls()),
      skin3rd_(std::make_unique<TStringList>()),
      skinStream_(std::make_unique<TMemoryStream>()),
      title_(std::make_unique<TDataSkinTitle>()),
      buttons_(std::make_unique<TDataSkinButton>()),
      comboArrow_(std::make_unique<TDataSkinObject>()) {
    appIcon_->SetPixelFormat(pf24bit);
    // Any edit of Skin3rd drops the cached kinds; the hook is in place before the default lines
    // are added.
    skin3rd_->SetOnChange(TNotifyEvent(this, &TSkinData::Skin3rdChanged));
    AddDefaultSkin3rd(skin3rd_.get());
    // All four frame slots are filled here, so the frame getters return objects before any
    // description is loaded.
    for (auto& frame : frames_) frame = std::make_unique<TDataSkinBorder>();
    maximizedWidth_ = GetSystemMetrics(SM_CXMAXIMIZED);
    maximizedHeight_ = GetSystemMetrics(SM_CYMAXIMIZED);
}

TSkinData::~TSkinData() {
    // Deregistering first stops the manager from reaching this data while the rest of it is torn
    // down.
    if (TSkinManage* manager = SkinManager()) manager->RemoveSkinData(this);
    // Its images go; no cell drawn from them may be kept.
    SetSkinCellImages({});
    // The face brush is a GDI object owned here and deleted only when one was made.
    if (faceBrush_) DeleteObject(faceBrush_);
}

AnsiString TSkinData::Version() const { return "1.0"; }

TImageList* TSkinData::MenuGlyphs() const {
    // Built once and kept in a mutable member, so the const getter can create it.
    // KeepSkinResources is called before the bitmap resource is loaded by name, and the strip is
    // cut into 16 by 16 images with white masked out.
    if (!menuGlyphs_) {
        KeepSkinResources();
        TBitmap glyphs;
        glyphs.LoadFromResourceName(HInstance, "LUMIVEXMENU");
        menuGlyphs_ = std::make_unique<TImageList>(nullptr);
        menuGlyphs_->SetWidth(16);
        menuGlyphs_->SetHeight(16);
        menuGlyphs_->AddMasked(&glyphs, clWhite);
    }
    return menuGlyphs_.get();
}

void TSkinData::Skin3rdChanged(TObject*) { otherLibraryKinds_.reset(); }

const AnsiString* TSkinData::OtherLibraryKind(const AnsiString& className) const {
    if (!otherLibraryKinds_) {
        otherLibraryKinds_.emplace();
        // Lines without '=' are skipped, and emplace keeps the first line for a class. For
        // example, "TMyEdit=Edit" gives the key "TMYEDIT" with the value "edit".
        for (int i = 0; i < skin3rd_->Count(); ++i) {
            const AnsiString line = skin3rd_->Strings(i);
            const std::size_t equals = line.find('=');
            if (equals != AnsiString::npos)
                otherLibraryKinds_->emplace(UpperCase(line.substr(0, equals)), LowerCase(line.substr(equals + 1, 50)));
        }
    }
    const auto found = otherLibraryKinds_->find(UpperCase(className));
    // The pointer points into the cache and stays valid until Skin3rd next changes.
    return found == otherLibraryKinds_->end() ? nullptr : &found->second;
}

void TSkinData::DefineProperties(TFiler* filer) {
    TComponent::DefineProperties(filer);
    filer->DefineBinaryProperty(
        "SkinStream", [this](TStream* stream) { ReadSkinStream(stream); },
        [this](TStream* stream) { WriteSkinStream(stream); }, true);
}

void TSkinData::ReadSkinStream(TStream* stream) {
    Integer length = 0;
    // A short read or a length of zero or less leaves the stored package as it was.
    if (stream->Read(&length, sizeof length) != sizeof length || length <= 0) return;
    // A length beyond the stored bytes is a damaged description: no skin.
    if (length > stream->Size() - stream->Position()) return;
    skinStream_->SetSize(length);
    stream->ReadBuffer(skinStream_->Memory(), length);
    // At design time the bytes are kept but not unpacked.
    if (!ComponentState().Contains(csDesigning)) LoadSkin();
}

void TSkinData::WriteSkinStream(TStream* stream) {
    const Integer length = Integer(skinStream_->Size());
    // The length is written even when it is zero, so reading it back loads nothing.
    stream->WriteBuffer(&length, sizeof length);
    if (length > 0) stream->WriteBuffer(skinStream_->Memory(), length);
}

bool TSkinData::LoadSkin() {
    // Raised first, so every early return leaves the data marked as having no skin.
    noSkin_ = true;
    if (ComponentState().Contains(csDesigning)) return false;
    TSkinReader reader;
    skinStream_->SetPosition(0);
    if (!reader.Load(skinStream_.get())) return false;
    TMemoryStream member;
    AnsiString name;
    // The description is the first member whose name contains ".ini"; when there is none, the ini
    // is read from an empty stream.
    reader.FindMember(".ini", &member, name);
    member.SetPosition(0);
    TQuickIni ini;
    ini.LoadFromStream(&member);
    LoadDescription(&reader, &ini);
    // The forms already skinned with this data hold its old caption-button
    // elements, which the description has just replaced.
    if (const TSkinManage* manager = SkinManager();
        manager && std::any_of(manager->Forms.begin(), manager->Forms.end(),
                               [this](const TWinSkinForm* form) { return form->SkinData == this; }))
        RefreshFormsOf(this);
    return true;
}

void TSkinData::MakeCaptionFont() {
    NONCLIENTMETRICS metrics;
    // When the metrics cannot be read, captionFont_ keeps whatever it held before.
    if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, &metrics, 0)) return;
    captionFont_ = std::make_unique<TFont>();
    captionFont_->SetHandle(CreateFontIndirect(&metrics.lfCaptionFont));
}

TBitmap* TSkinData::AppIcon() const {
    // std::exchange reads and clears the flag in one step, so a single capture follows each time
    // Loaded sets it.
    if (std::exchange(appIconDue_, false)) CaptureAppIcon();
    return appIcon_.get();
}

void TSkinData::KeepAppIconOf(TBitmap* formIcon) {
    // A form's icon is taken only when no capture is pending and nothing is kept yet, so it never
    // overwrites the application's own icon.
    if (!appIconDue_ && appIcon_->Empty()) appIcon_->Assign(formIcon);
}

void TSkinData::CaptureAppIcon() const {
    const int width = GetSystemMetrics(SM_CXSMICON), height = GetSystemMetrics(SM_CYSMICON);
    appIcon_->SetSize(width, height);
    appIcon_->Canvas()->Brush()->SetColor(clFuchsia);
    // Fuchsia becomes the transparent colour below, so pixels the icon leaves uncovered show
    // through.
    appIcon_->Canvas()->FillRect(TRect(0, 0, width, height));
    const HWND application = Application ? Application->Handle() : 0;
    HICON icon = application ? HICON(SendMessage(application, WM_GETICON, ICON_SMALL, 0)) : 0;
    // The big icon is the fallback; CopyImage scales it to the small size.
    if (!icon && application) icon = HICON(SendMessage(application, WM_GETICON, ICON_BIG, 0));
    if (icon) {
        const HICON small = CopyImage(icon, IMAGE_ICON, width, height, LR_COPYFROMRESOURCE);
        DrawIconEx(appIcon_->Canvas()->Handle(), 0, 0, small, width, height, 0, 0, DI_NORMAL);
        // Only the scaled copy is destroyed; the handle returned by WM_GETICON is left alone.
        DestroyIcon(small);
    }
    appIcon_->SetTransparentColor(clFuchsia);
    appIcon_->SetTransparent(true);
}

void TSkinData::Loaded() {
    TComponent::Loaded();
    if (ComponentState().Contains(csDesigning)) return;
    // Scrollbar skinning is dropped when user32 does not export GetScrollBarInfo.
    if (!GetProcAddress(GetModuleHandle("user32"), "GetScrollBarInfo")) skinControls_.Exclude(xcScrollbar);
    TSkinManage* manager = CreateSkinManager();
    manager->AddSkinData(this);
    MakeCaptionFont();
    if (skinFormtype_ == sfMainform) {
        manager->InstallHook();
        if (active_) {
            // Active without a loaded skin is switched off instead of posting a skin command.
            if (noSkin_)
                active_ = false;
            else
                manager->PostCommand(TSkinManage::kSkinAll, kCommandDelay);
        }
        // With main-menu skinning on, menu items are not skinned separately; without it, the
        // system menu is not skinned.
        if (skinControls_.Contains(xcMainMenu))
            skinControls_.Exclude(xcMenuItem);
        else
            skinControls_.Exclude(xcSystemMenu);
        appIconDue_ = true;
    } else {
        // Other form types start the manager at once, and only the owning form is skinned
        // directly, and only when Active is on.
        manager->Active = true;
        manager->Started = true;
        auto* form = dynamic_cast<TCustomForm*>(Owner());
        if (form && active_) manager->SkinWindow(form->Handle());
    }
}

void TSkinData::SetActive(bool v) {
    if (v == active_) return;
    active_ = v;
    // While designing, loading or reading, only the flag is stored; Loaded acts on it later.
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csReading))
        return;
    TSkinManage* manager = SkinManager();
    if (!manager) return;
    switch (skinFormtype_) {
    case sfMainform:
        // Turning on without a skin keeps the flag but posts nothing; Started is set only when
        // turning on.
        if (v && noSkin_) return;
        manager->CommandSkinData = this;
        manager->PostCommand(v ? TSkinManage::kSkinAll : TSkinManage::kUnskinAll, kCommandDelay);
        if (v) manager->Started = true;
        break;
    case sfOnlyThisForm:
        // Here CommandSkinData is set before the no-skin check, so it changes even when nothing is
        // posted.
        manager->CommandSkinData = this;
        if (v && noSkin_) return;
        manager->PostCommand(v ? TSkinManage::kSkinAll : TSkinManage::kUnskinAll, kCommandDelay);
        break;
    default: break;
    }
}

void TSkinData::SetSkinFile(const AnsiString& v) {
    // Raised before anything else, so a missing file leaves the data without a skin while the old
    // package bytes stay.
    noSkin_ = true;
    skinFile_ = v;
    if (ComponentState().Contains(csDesigning)) {
        // At design time, naming a file discards a package stored in the description.
        if (!v.empty() && skinStream_->Size() > 0) skinStream_->Clear();
        return;
    }
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || !FileExists(v)) return;
    skinStream_->Clear();
    skinStream_->LoadFromFile(v);
    LoadSkin();
    UpdateSkin();
}

void TSkinData::UpdateSkin() {
    if (ComponentState().Contains(csDesigning)) return;
    // When no manager exists yet, Loaded sets it and its hook up before the refresh.
    if (!SkinManager()) Loaded();
    RefreshFormsOf(this);
}

void TSkinData::DoFormSkin(HWND handle, const AnsiString& className, bool& doSkin) {
    // Recorded first so that an OnFormSkin handler can read it through FormSkinWindow.
    formSkinWindow_ = handle;
    if (onFormSkin_) {
        // A handler replaces the default rules below entirely.
        onFormSkin_(this, className, doSkin);
        return;
    }
    if (className == "SysMonthCal32") doSkin = false;
    // Class names starting with "TQm" are left unskinned while xcQmReport is in SkinControls.
    if (className.rfind("TQm", 0) == 0 && skinControls_.Contains(xcQmReport)) doSkin = false;
}

void TSkinData::DoSkinChanged() {
    if (onSkinChanged_) onSkinChanged_(this);
}

void TSkinData::Published(TPublished<TSkinData>& p) {
    // The Default values mirror the member initialisers in the header; keep the two in step.
    p.Property("Active", &TSkinData::Active, &TSkinData::SetActive).Default(false);
    p.Property("DisableTag", &TSkinData::DisableTag, &TSkinData::SetDisableTag).Default(99);
    p.Property("SkinControls", &TSkinData::SkinControls, &TSkinData::SetSkinControls);
    p.Property("Options", &TSkinData::Options, &TSkinData::SetOptions);
    p.Property("Skin3rd", &TSkinData::Skin3rd, &TSkinData::SetSkin3rd);
    p.Property("SkinFile", &TSkinData::SkinFile, &TSkinData::SetSkinFile);
    p.Property("SkinStore", &TSkinData::SkinStore, &TSkinData::SetSkinStore);
    p.Property("SkinFormtype", &TSkinData::SkinFormtype, &TSkinData::SetSkinFormtype).Default(sfMainform);
    p.Property("Version", &TSkinData::Version, &TSkinData::SetVersion);
    p.Property("MenuUpdate", &TSkinData::MenuUpdate, &TSkinData::SetMenuUpdate).Default(true);
    p.Property("MenuMerge", &TSkinData::MenuMerge, &TSkinData::SetMenuMerge).Default(false);
    p.Property("OnFormSkin", &TSkinData::OnFormSkin, &TSkinData::SetOnFormSkin).TypeName("TOnFormSkin");
    p.Property("OnBeforeSkinForm", &TSkinData::OnBeforeSkinForm, &TSkinData::SetOnBeforeSkinForm);
    p.Property("OnAfterSkinForm", &TSkinData::OnAfterSkinForm, &TSkinData::SetOnAfterSkinForm);
    p.Property("OnSkinChanged", &TSkinData::OnSkinChanged, &TSkinData::SetOnSkinChanged);
    p.Property("OnSkinControl", &TSkinData::OnSkinControl, &TSkinData::SetOnSkinControl);
}
