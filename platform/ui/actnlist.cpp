// Actions and action lists.
#include "platform/ui/actnlist.h"

#include <algorithm>

#include "platform/ui/forms.h"


void TContainedAction::Published(TPublished<TContainedAction>& p) {
    p.Property("Category", &TContainedAction::Category, &TContainedAction::SetCategory);
}

TContainedAction::TContainedAction(TComponent* owner) : TBasicAction(owner) {}
TContainedAction::~TContainedAction() = default;

// Leaving the action list first removes this action from the list's actions_, so the list keeps no
// pointer to it.
void TContainedAction::BeforeDestruction() {
    SetActionList(nullptr);
    TBasicAction::BeforeDestruction();
}

void TContainedAction::SetActionList(TActionList* v) {
    // Setting the same list again is ignored, so an action is never listed twice. A nullptr list
    // only removes it.
    if (v == actionList_) return;
    if (actionList_) std::erase(actionList_->actions_, this);
    actionList_ = v;
    if (v) v->actions_.push_back(this);
}

namespace {

// The first visible control under `parent` (depth first) that answers.
bool AnswerFromChildren(TWinControl* parent, bool (TComponent::*answer)(TBasicAction*), TBasicAction* action) {
    // Invisible controls and everything under them are skipped. A visible container is searched
    // only after it has declined the action itself.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (!control->Visible()) continue;
        if ((control->*answer)(action)) return true;
        if (auto* container = dynamic_cast<TWinControl*>(control);
            container && AnswerFromChildren(container, answer, action))
            return true;
    }
    return false;
}

// An action nobody else answered goes to the focused control, then to the
// active form, then to the form's visible controls: so a menu's Copy copies
// from whatever has the focus, and a status pane shows the hint.
bool AnswerFromFocus(bool (TComponent::*answer)(TBasicAction*), TBasicAction* action) {
    // With no Screen, only the action list and the action's own handling are asked.
    if (!Screen) return false;
    if (TWinControl* control = Screen->ActiveControl(); control && (control->*answer)(action)) return true;
    TCustomForm* form = Screen->ActiveCustomForm();
    return form && ((form->*answer)(action) || AnswerFromChildren(form, answer, action));
}

}  // namespace

bool TContainedAction::Execute() {
    // The action list's OnExecute goes first, then TBasicAction's own execution. Only if neither
    // handles the action are the focused control and the active form asked.
    if (actionList_ && actionList_->ExecuteAction(this)) return true;
    return TBasicAction::Execute() || AnswerFromFocus(&TComponent::ExecuteAction, this);
}

bool TContainedAction::Update() {
    if (actionList_ && actionList_->UpdateAction(this)) return true;
    return TBasicAction::Update() || AnswerFromFocus(&TComponent::UpdateAction, this);
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

// A parent that is not an action list makes the dynamic_cast yield nullptr, which detaches the
// action from its list.
void TContainedAction::SetParentComponent(TComponent* parent) { SetActionList(dynamic_cast<TActionList*>(parent)); }

void TCustomAction::Published(TPublished<TCustomAction>& p) {
    p.Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
    p.Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked);
    // Each declared default equals the field's initial value, so an action left at that value has
    // nothing written for the property.
    p.Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
    p.Property("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0);
    p.Property("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0);
    p.Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
    p.Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1);
    p.Property("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).TypeName("TShortCut");
    p.Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
}

TCustomAction::TCustomAction(TComponent* owner) : TContainedAction(owner) {}

template <class T, class Take>
void TCustomAction::Share(T& field, const T& value, bool (TActionLink::*linked)() const, Take take) {
    // An unchanged value does nothing. The linked test runs before the field changes, so a client
    // whose value matched the old one receives the new one, while a client set differently keeps
    // its own value.
    if (field == value) return;
    for (TBasicActionLink* client : Clients())
        if (auto* link = dynamic_cast<TActionLink*>(client); link && (link->*linked)()) (link->*take)(value);
    field = value;
}

void TCustomAction::SetCaption(const AnsiString& v) {
    Share(caption_, v, &TActionLink::IsCaptionLinked, &TActionLink::SetCaption);
}
void TCustomAction::SetChecked(bool v) { Share(checked_, v, &TActionLink::IsCheckedLinked, &TActionLink::SetChecked); }
void TCustomAction::SetEnabled(bool v) { Share(enabled_, v, &TActionLink::IsEnabledLinked, &TActionLink::SetEnabled); }
void TCustomAction::SetGroupIndex(Integer v) {
    Share(groupIndex_, v, &TActionLink::IsGroupIndexLinked, &TActionLink::SetGroupIndex);
}
void TCustomAction::SetHelpContext(Integer v) {
    Share(helpContext_, v, &TActionLink::IsHelpContextLinked, &TActionLink::SetHelpContext);
}
void TCustomAction::SetHint(const AnsiString& v) { Share(hint_, v, &TActionLink::IsHintLinked, &TActionLink::SetHint); }
void TCustomAction::SetImageIndex(Integer v) {
    Share(imageIndex_, v, &TActionLink::IsImageIndexLinked, &TActionLink::SetImageIndex);
}
void TCustomAction::SetVisible(bool v) { Share(visible_, v, &TActionLink::IsVisibleLinked, &TActionLink::SetVisible); }

// ---- links ----

TCustomAction* TActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(Action()); }
// A plain link shares every value whenever its action is a TCustomAction. Its Set methods do
// nothing, so what a client actually takes is decided by derived links.
bool TActionLink::IsCaptionLinked() const { return CustomAction(); }
bool TActionLink::IsCheckedLinked() const { return CustomAction(); }
bool TActionLink::IsEnabledLinked() const { return CustomAction(); }
bool TActionLink::IsHintLinked() const { return CustomAction(); }
bool TActionLink::IsImageIndexLinked() const { return CustomAction(); }
bool TActionLink::IsVisibleLinked() const { return CustomAction(); }
bool TActionLink::IsGroupIndexLinked() const { return CustomAction(); }
bool TActionLink::IsHelpContextLinked() const { return CustomAction(); }

bool TCustomAction::Execute() {
    // Update runs first so update handlers can refresh Enabled before it is checked. A disabled
    // action returns false without executing.
    Update();
    return enabled_ && TContainedAction::Execute();
}

void TActionList::Published(TPublished<TActionList>& p) {
    p.Property("OnExecute", &TActionList::OnExecute, &TActionList::SetOnExecute);
    p.Property("OnUpdate", &TActionList::OnUpdate, &TActionList::SetOnUpdate);
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) {}

bool TActionList::ExecuteAction(TBasicAction* action) {
    bool handled = false;
    // The handler sets handled to stop the search; otherwise false is returned.
    onExecute_(action, handled);
    return handled;
}

bool TActionList::UpdateAction(TBasicAction* action) {
    bool handled = false;
    onUpdate_(action, handled);
    return handled;
}

void TActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Only actions owned by root are listed, so actions belonging to another owner are not written
    // as this list's children.
    for (TContainedAction* action : actions_)
        if (action->Owner() == root) proc(action);
}


bool TControlActionLink::IsCaptionLinked() const {
    // A control shares the caption only while its own caption equals the action's. A caption
    // changed on the control itself is therefore not overwritten.
    return TActionLink::IsCaptionLinked() && client_->Caption() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() const {
    return TActionLink::IsEnabledLinked() && client_->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHintLinked() const {
    return TActionLink::IsHintLinked() && client_->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() const {
    return TActionLink::IsVisibleLinked() && client_->Visible() == CustomAction()->Visible();
}
// Each value passes straight to the control. Checked, image index, group index and help context
// keep TActionLink's empty setters, so a control does not take them.
void TControlActionLink::SetCaption(const AnsiString& value) { client_->SetCaption(value); }
void TControlActionLink::SetEnabled(bool value) { client_->SetEnabled(value); }
void TControlActionLink::SetHint(const AnsiString& value) { client_->SetHint(value); }
void TControlActionLink::SetVisible(bool value) { client_->SetVisible(value); }
