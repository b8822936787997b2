#include "platform/core/formasabiertas.h"

namespace platform {

namespace {
int g_abiertas = 0;  // forms are made and freed on the main thread only
}

int formasAbiertas() { return g_abiertas; }

FormaAbierta::FormaAbierta() { ++g_abiertas; }

FormaAbierta::~FormaAbierta() { --g_abiertas; }

}  // namespace platform
