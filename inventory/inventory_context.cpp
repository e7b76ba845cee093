/*
 * Holds the one InventoryContext, constructed at the first Current() call.
 */
#include "inventory/inventory_context.h"

InventoryContext& InventoryContext::Current() {
    static InventoryContext context;
    return context;
}
