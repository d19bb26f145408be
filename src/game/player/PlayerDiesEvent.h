#pragma once
// Sent once when the hero dies, before the death state runs.
#include "foundation/events/Event.h"

class PlayerDiesEvent : public kesh::Event {};
