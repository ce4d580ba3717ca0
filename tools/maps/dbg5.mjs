import { FitProjection, MakePicture, ReadCountries, RegionMembers, SCREENS } from './generate.mjs';
import { LoadAtlas, ProjectRings } from './src/geometry.mjs';
import { REGIONS } from './src/regions.mjs';
const [,, rk, sk, ...pts] = process.argv;
const countries = ReadCountries('../countries/countries.tsv');
const atlas = LoadAtlas(); const byIso = new Map(atlas.map(a=>[a.iso3,a]));
const region = REGIONS.find(r=>r.key===rk);
const members = RegionMembers(region, countries, byIso);
const fitted = FitProjection(region, members);
const areas = atlas.map(a=>({...a, rings: ProjectRings(fitted.projection, a.geometry)}));
const pic = MakePicture(fitted, SCREENS.find(s=>s.key===sk), areas, members);
const w = pic.width; const name = (v)=> v===0?'.':v===-1?'#':pic.numbered.find(a=>a.number===v).iso3;
for (const pt of pts) { const [x,y]=pt.split(',').map(Number); console.log(pt);
 for (let yy=y-2;yy<=y+2;yy++){ let s=''; for(let xx=x-3;xx<=x+3;xx++) s+=name(pic.ids[yy*w+xx]).padEnd(4)+'/'+String(name(pic.labels[yy*w+xx])).padEnd(4)+' '; console.log(s);} }
