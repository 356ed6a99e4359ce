// What a sidecar says, as the careful writer compares it before and after:
// the items of a list of structs one by one, whatever form each is written in.

#include <gtest/gtest.h>

#include "XmpPacket.h"

TEST(XmpPacket, EachItemOfAListOfStructsIsKeptApartWhateverItsForm) {
  // One region as attributes, one as elements of a resource, one as
  // elements of a nested description; a field with a list of its own.
  const char* packet = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:mwg-rs="http://www.metadataworkinggroup.com/schemas/regions/"
    xmlns:stArea="http://ns.adobe.com/xmp/sType/Area#">
   <mwg-rs:Regions rdf:parseType="Resource">
    <mwg-rs:RegionList><rdf:Bag>
     <rdf:li><rdf:Description mwg-rs:Name="Anna"><mwg-rs:Area stArea:x="0.5"/></rdf:Description></rdf:li>
     <rdf:li rdf:parseType="Resource"><mwg-rs:Name>Bob</mwg-rs:Name><mwg-rs:Area rdf:parseType="Resource"><stArea:x>0.7</stArea:x></mwg-rs:Area></rdf:li>
     <rdf:li><rdf:Description><mwg-rs:Name>Rex</mwg-rs:Name><mwg-rs:Description><rdf:Seq><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Seq></mwg-rs:Description></rdf:Description></rdf:li>
    </rdf:Bag></mwg-rs:RegionList>
   </mwg-rs:Regions>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>)";
  auto properties = XmpPacket::read(packet);
  ASSERT_TRUE(properties) << properties.error().message;
  const std::string ns = "http://www.metadataworkinggroup.com/schemas/regions/ ";
  const auto& regions = properties->at(ns + "Regions");
  const std::string list = "/" + ns + "RegionList", name = "/" + ns + "Name";
  const std::string x = "/" + ns + "Area/http://ns.adobe.com/xmp/sType/Area# x";
  ASSERT_EQ(regions.items.count(list), 1u);
  const auto& items = regions.items.at(list);
  ASSERT_EQ(items.size(), 3u) << "a region an item, the list inside the third none of its own";
  EXPECT_EQ(items[0], (XmpPacket::Property::Values{{name, {"Anna"}}, {x, {"0.5"}}}));
  EXPECT_EQ(items[1], (XmpPacket::Property::Values{{name, {"Bob"}}, {x, {"0.7"}}}));
  EXPECT_EQ(items[2], (XmpPacket::Property::Values{{name, {"Rex"}}, {"/" + ns + "Description", {"<rdf:Seq>", "a", "b"}}}));
  // All three still among the property's values, in document order.
  EXPECT_EQ(regions.values.at(list + "/" + ns + "Name"), (std::vector<std::string>{"Anna", "Bob", "Rex"}));
}
