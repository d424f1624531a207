// What a free of any component must ask the data layer first: a dataset
// whose handler host code waits for may not be closed under it, and a
// dataset closes when it, its connection or an owner of either is freed.
#pragma once

class TObject;

// Raises EDatabaseError, as closing the dataset itself does, where freeing
// `object` (with every component it owns) would close a dataset while a
// handler host code waits for runs on it.
void CheckFreeClosesNoWaitedDataSet(const TObject* object);
