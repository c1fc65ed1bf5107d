#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/topic_data.h"
#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "library/sound_search.h"

// The search field of the start view and the results panel under it. Ctrl+F or "/" focuses
// the field; each keystroke filters every pack and the user's own sounds at once; Escape
// clears the query and leaves the field; the arrows move the selection among the results and
// Return opens it exactly as a tap on its tile does (through the interstitial gate).
class SearchBox : public engine::Behaviour {
    REFLECT_DERIVED(SearchBox, engine::Behaviour, _field, _results, _parentContents, _content, _caption,
                    _memeTopic, maxShown, _query, _resultTitles, _selected)
  public:
    engine::Ref<engine::InputField> _field;
    // Shown while there is a query.
    engine::Ref<engine::GameObject> _results;
    engine::Ref<engine::Transform> _parentContents;
    std::shared_ptr<engine::Template> _content;
    engine::Ref<engine::Text> _caption;
    // The meme list's topic, searched with the packs under its favourites name.
    std::shared_ptr<TopicData> _memeTopic;
    // Tiles shown at most; the caption tells how many more match.
    int maxShown = 60;

    // The query shown, the titles of the tiles shown in order and the selected one (-1: none).
    std::string _query;
    std::vector<std::string> _resultTitles;
    int _selected = -1;

    void Start() override;
    void Update() override;

  private:
    // Results per row of the grid as it is laid out now.
    int Columns() const;
    void IndexPacks();
    void Refresh();
    void Select(int index);
    void OpenSelected();
    void Close();

    SoundSearch search_;
    bool packsIndexed_ = false;
    int indexedRevision_ = -1;
};
