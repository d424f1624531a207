// TDataModule.
#include "platform/rtl/datamodule.h"

#include "platform/rtl/applicationhandler.h"
#include "platform/rtl/formresources.h"
#include "platform/rtl/moduleregistry.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/writer.h"

// Exposes OldCreateOrder and the two event handlers to streaming through their getter and setter
// pairs.
void TDataModule::Published(TPublished<TDataModule>& p) {
    p.Property("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder);
    p.Property("OnCreate", &TDataModule::OnCreate, &TDataModule::SetOnCreate);
    p.Property("OnDestroy", &TDataModule::OnDestroy, &TDataModule::SetOnDestroy);
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {
    RegisterModule(this);
}

// The int argument only selects this overload: it sets createNew_, so AfterConstruction skips
// loading a stored resource.
TDataModule::TDataModule(TComponent* owner, int) : TComponent(owner), createNew_(true) {
    RegisterModule(this);
}

void TDataModule::AfterConstruction() {
    // Only a derived class not made through the int overload loads its resource; when none is
    // found it raises before OnCreate fires.
    if (!createNew_ && ClassType() != StaticClass() && !InitInheritedComponent(this, StaticClass()))
        throw EResNotFound("Resource " + ClassName() + " not found");
    onCreate_(this);
}

void TDataModule::BeforeDestruction() {
    // The module goes whatever its handler raises.
    HandRaisedToApplication([this] { onDestroy_(this); });
    UnregisterModule(this);
    TComponent::BeforeDestruction();
}

void TDataModule::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Reports only the owned components that have no parent, then leaves the rest to the base
    // class.
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent())
            proc(Components(i));
    TComponent::GetChildren(proc, root);
}

void TDataModule::DefineProperties(TFiler* filer) {
    TComponent::DefineProperties(filer);
    // The last argument is true only for a nonzero field, so a zero value such as Top 0 is not
    // written.
    for (auto [name, field] : {std::pair{"Left", &designLeft_}, {"Top", &designTop_},
                               {"Height", &designHeight_}, {"Width", &designWidth_}}) {
        Integer* value = field;
        filer->DefineProperty(
            name, [value](TReader* reader) { *value = static_cast<Integer>(reader->ReadInteger()); },
            [value](TWriter* writer) { writer->WriteInteger(*value); }, *value != 0);
    }
}
