/*
 * Watches the selection for its whole life and ends favourite editing on a marker once another
 * stop or nothing replaces it.
 */
#include "stops/selected_stop.h"

#include <optional>
#include <utility>

namespace stops {

SelectedStop::SelectedStop()
{
    m_editing = publisher()
                    .withPrevious(map::PointOfInterestAnnotationPtr())
                    .sink([](const std::pair<std::optional<map::PointOfInterestAnnotationPtr>,
                                             map::PointOfInterestAnnotationPtr>& pair) {
                        const map::PointOfInterestAnnotationPtr old = pair.first.value_or(nullptr);
                        // Ids are compared, not pointers, so a second marker object with the same
                        // id keeps the editing state.
                        if (old && (!pair.second || pair.second->pointID() != old->pointID()))
                            old->setIsOnEditing(false);
                    });
}

} // namespace stops
