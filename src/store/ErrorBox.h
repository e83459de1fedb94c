#pragma once

namespace store {

class StoreError;

// Tells the user of a store error that a handler could not get past: "<number>text" in a box of its own.
void showStoreError(const StoreError& error);

} // namespace store
