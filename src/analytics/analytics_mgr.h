#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/i_analytics.h"
#include "foundation/singleton.h"

// Owns the analytics sinks listed on its scene object and fans reports out to them in order.
// The sinks are created and started on the hub's first frame.
class AnalyticsMgr : public Torvane::Base::DesignPattern::SingletonScenelet<AnalyticsMgr>,
                     public IAdRevenueSink {
  public:
    enum class AnalyticType : std::int32_t { None = 0, Plinth = 1, Firebase = 2, Adjust = 3 };

    REFLECT_DERIVED(AnalyticsMgr, engine::Behaviour, _typeAnalytics)
  public:
    // Which sinks to create, in order; authored on the scene object, each type at most once.
    std::vector<AnalyticType> _typeAnalytics;

    // Gives the impression to every sink in order. A sink that fails is skipped; the sinks
    // after it still get the impression.
    void OnAdRevenue(const AdRevenueInfo& adInfo) override;
    // Gives the event to the sink of that type, if there is one.
    void OnTrackingEvent(AnalyticType typeTracking, const std::string& eventName,
                         const std::vector<std::string>& paramValue);

    // The sink of a type, or null (before the first frame, or when the type is not listed).
    IAnalytics* SinkOf(AnalyticType type) const;
    std::size_t sinkCount() const { return _arrAnalytics.size(); }

  protected:
    void Start() override;

  private:
    // Gives a named game event and its payload to every sink, as OnAdRevenue does.
    void OnSendAnalytics(const std::string& nameEvent,
                         std::shared_ptr<Torvane::Base::DesignPattern::ObserverParam> param);

    // In insertion order; one sink per type.
    std::vector<std::pair<AnalyticType, std::unique_ptr<IAnalytics>>> _arrAnalytics;
};
