/*
 * Turns lifecycle steps into events; Save() raises OnDestroyed without destroying the component.
 */
#include "persistence/save_data.h"

namespace Save {

void SaveData::Save() { OnDestroyed.Raise(this); }

void SaveData::Awake() { OnCreated.Raise(this); }

void SaveData::OnDestroy() { OnDestroyed.Raise(this); }

}  // namespace Save
